#include "core/HVHttpRequest.h"

#include "core/HVHttpTransport.h"
#include "core/HVStringHelpers.h"
#include "core/VIDAZ_Data.h"

namespace hv {

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body) {
  return requestURLWithPath(code, body, 30.0, 1);
}

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                      double timeOut, int numberOfTimesToRetryOnTimeout) {
  const auto address = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(code);
  if (!address) return HVHttpTransport::failureMap();
  const auto limits = HVReplyLimits::forRequestCode(code);
  return HVHttpTransport::replyMap(HVHttpTransport::postForm(stringByAddingAddressEscapes(*address), body, timeOut,
                                                             numberOfTimesToRetryOnTimeout, limits),
                                   limits);
}

}  // namespace hv
