#include "api/HVPushAddDeviceTokenService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {

constexpr std::int32_t kAddDeviceTokenCode = 124;

}  // namespace

std::shared_ptr<HVBaseModel> HVPushAddDeviceTokenService::addDeviceToken(const std::string& deviceToken,
                                                                         const std::optional<std::string>& userId) {
  // A plain body: the push service needs the site, the stamp and the token, never the
  // member's credentials. Site key and stamp are taken as the common body makes them now.
  const auto common = HVServiceSupport::commonBody();
  json::object body;
  hv_setObject(body, common.if_contains("forumKey"), "forumKey");
  hv_setObject(body, common.if_contains("apphash"), "apphash");
  body["deviceToken"] = deviceToken;
  HVServiceSupport::setText(body, userId, "userId");
  return HVServiceSupport::envelope<HVBaseModel>(HVServiceSupport::request(kAddDeviceTokenCode, body));
}

}  // namespace hv
