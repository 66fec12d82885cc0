/*
 * Uploads data blocks by turning the request code into an address, adding the body to it as query
 * fields, and passing the transport's reply through replyMap under the same limits that bounded
 * the transfer.
 */
#include "core/HVHttpPostRequest.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpTransport.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "core/VIDAZ_Data.h"

namespace hv {

boost::json::object HVHttpPostRequest::formPostRequestWithPath(std::int32_t code, const boost::json::object& body,
                                                               double timeOut, const std::vector<std::string>& postData,
                                                               std::string_view formPostKey) {
  const auto address = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(code);
  if (!address) return HVHttpTransport::failureMap();
  // The fields follow an "&", so the address found for the code must already hold the start of a
  // query.
  const std::string full = *address + "&" + HVHTTPDictionary::HTTPBodyWithParameters(body);
  const bool audio = textOf(body.if_contains("type")) == "audio";
  const auto limits = HVReplyLimits::forRequestCode(code);
  return HVHttpTransport::replyMap(HVHttpTransport::postFiles(stringByAddingAddressEscapes(full), postData, formPostKey,
                                                              audio ? "1.mp3" : "1.jpg", timeOut, limits),
                                   limits);
}

}  // namespace hv
