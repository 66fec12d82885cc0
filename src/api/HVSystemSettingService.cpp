/*
 * Builds the request bodies for two kinds of call and turns the replies into models. A changed
 * setting is wrapped as JSON text and goes through requestSettingWithDictionary, while the update
 * check assembles its own body from the packaged station settings and the build version. No state
 * is kept between calls.
 */
#include "api/HVSystemSettingService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVResources.h"

namespace hv {

namespace {

constexpr std::int32_t kSettingCode = 20;
constexpr std::int32_t kUpdateNoticeCode = 107;

// The forum takes its settings as one JSON text in the "setting" field.
json::object settingBody(std::string_view key, std::string value) {
  // Key "hidden" with value "1" becomes {"body":{"settingInfo":{"hidden":"1"}}}. Line by line
  // serialization is not involved: the whole wrapper is stored as one string, not as a nested
  // object.
  const json::object setting{{"body", json::object{{"settingInfo", json::object{{key, std::move(value)}}}}}};
  auto body = HVServiceSupport::commonBody();
  body["setting"] = json::serialize(setting);
  return body;
}

std::optional<json::value> stationSetting(std::string_view key) {
  // The file is read anew on each call, so one update check reads it twice. An unreadable file
  // gives no value, the same result type as a key that is not there.
  const auto settings = HVResources::readJson("Station-Setting.json");
  return settings ? asSent(hv_getObjectForKey(*settings, key)) : std::nullopt;
}

}  // namespace

std::shared_ptr<HVBaseModel> HVSystemSettingService::systemSetLocationWithHidden(bool hidden) {
  return requestSettingWithDictionary(settingBody("hidden", hidden ? "1" : "0"));
}

std::shared_ptr<HVBaseModel> HVSystemSettingService::systemSetLocationWithDeviceToken(const std::string& deviceToken) {
  return requestSettingWithDictionary(settingBody("deviceToken", deviceToken));
}

std::shared_ptr<HVBaseModel> HVSystemSettingService::requestSettingWithDictionary(const json::object& body) {
  return HVServiceSupport::envelope<HVBaseModel>(HVServiceSupport::request(kSettingCode, body));
}

std::shared_ptr<HVUpdataModel> HVSystemSettingService::getUpdateNotice() {
  json::object body;
  hv_setObject(body, stationSetting("ForumKey"), "forumKey");
  hv_setObject(body, stationSetting("ForumId"), "forumId");
  body["versionCode"] = getSystemVersionCode();
  body["platType"] = "5";
  const auto reply = HVServiceSupport::request(kUpdateNoticeCode, body);
  auto model = std::make_shared<HVUpdataModel>();
  model->parseUpdateWithDic(&reply);
  return model;
}

std::string HVSystemSettingService::getSystemVersionCode() {
  const auto version = HVPackageInfo::buildVersion();
  return versionCodeOf(version ? std::optional<std::string_view>(*version) : std::nullopt);
}

std::string HVSystemSettingService::versionCodeOf(std::optional<std::string_view> buildVersion) {
  // A build without a version gives an empty string, which getUpdateNotice still sends as
  // "versionCode".
  if (!buildVersion) return {};
  std::string code;
  std::string_view rest = *buildVersion;
  // Each part after the first is padded to two digits: "1.2.13" adds "1", then "02", then "13".
  // Longer parts are copied whole, so "1.100.2" gives "110002".
  for (bool first = true;; first = false) {
    const auto dot = rest.find('.');
    const auto part = rest.substr(0, dot);
    if (!first && part.size() == 1) code += '0';
    code += part;
    // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return code;
}

std::shared_ptr<HVAboutModel> HVSystemSettingService::aboutWithName(std::string name, std::string desc) {
  return std::make_shared<HVAboutModel>(HVAboutModel{std::move(name), std::move(desc)});
}

}  // namespace hv
