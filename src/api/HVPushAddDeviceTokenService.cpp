#include "api/HVPushAddDeviceTokenService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"

namespace hv {

namespace {

constexpr std::int32_t kAddDeviceTokenCode = 124;

}  // namespace

std::shared_ptr<HVBaseModel> HVPushAddDeviceTokenService::addDeviceToken(const std::string& deviceToken,
                                                                         const std::optional<std::string>& userId) {
  // A plain body: the push service needs the site, the stamp and the token, never the
  // member's credentials. Site key and stamp are taken as the common body makes them now.
  const auto common = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  json::object body;
  hv_setObject(body, common.if_contains("forumKey"), "forumKey");
  hv_setObject(body, common.if_contains("apphash"), "apphash");
  body["deviceToken"] = deviceToken;
  if (userId) body["userId"] = *userId;
  const json::value reply(HVHttpRequest::requestURLWithPath(kAddDeviceTokenCode, body));
  auto model = std::make_shared<HVBaseModel>();
  model->parseBaseDateWithDic(&reply);
  return model;
}

}  // namespace hv
