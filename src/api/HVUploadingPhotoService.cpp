/*
 * Asks the server to put uploaded photos into an album and returns only the base result.
 * getUploadingPhotoWithIds runs the two steps in order, the request and then the parsing, and each
 * step can also be called alone.
 */
#include "api/HVUploadingPhotoService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"

namespace hv {

namespace {
constexpr std::int32_t kAlbumFilingCode = 32;
}

std::shared_ptr<HVBaseModel> HVUploadingPhotoService::getUploadingPhotoWithIds(const std::optional<std::string>& ids,
                                                                              const std::optional<std::string>& picDesc,
                                                                              const std::optional<std::string>& albumId) {
  // Held in a named value because the parser takes a pointer, so the reply must outlive that call.
  const boost::json::value reply(requestUploadingPhotoWithIds(ids, picDesc, albumId));
  return parseDateWith(&reply);
}

boost::json::object HVUploadingPhotoService::requestUploadingPhotoWithIds(const std::optional<std::string>& ids,
                                                                         const std::optional<std::string>& picDesc,
                                                                         const std::optional<std::string>& albumId) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  // An absent argument leaves its key out, whereas an empty string is still sent.
  if (ids) body["ids"] = *ids;
  if (picDesc) body["picDesc"] = *picDesc;
  if (albumId) body["albumId"] = *albumId;
  // Filing is a write: a time-out is not repeated, so photos are never filed twice.
  return HVHttpRequest::requestURLWithPath(kAlbumFilingCode, body, 30, 0);
}

std::shared_ptr<HVBaseModel> HVUploadingPhotoService::parseDateWith(const boost::json::value* reply) {
  // A model comes back for a failed reply too, so callers check its rs, not for null.
  auto model = std::make_shared<HVBaseModel>();
  model->parseBaseDateWithDic(reply);
  return model;
}

}  // namespace hv
