#include "api/HVWeChatService.h"

#include "api/HVServiceSupport.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {

namespace {
constexpr std::int32_t kWeChatTokenCode = 120;

// The application secret is a setting of the build, kept apart from the URL types, which
// other apps can read; it is sent only to the token endpoint and never written anywhere.
std::string weChatSecret() {
  const auto setting = HVResources::readJson("WeChat-Setting.json");
  return setting ? textIfPresent(hv_getObjectForKey(*setting, "fr_wechat_secret")).value_or("") : "";
}
}  // namespace

boost::json::value HVWeChatService::requestWeChartServiceWithCode(const std::string& code) {
  // Not the forum: none of the member's credentials go with it.
  boost::json::object body;
  body["appid"] = HVGetInfoDicKeyWithStr("fr_wechat_appid");
  body["secret"] = weChatSecret();
  body["code"] = code;
  body["grant_type"] = "authorization_code";
  return HVServiceSupport::request(kWeChatTokenCode, body);
}

}  // namespace hv
