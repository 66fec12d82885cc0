/*
 * Reads text settings from the JSON resource files and builds from them what the live module
 * shares: the forum key, single settings and a chat client. The forum key is cached behind a
 * mutex, while the other settings are read from the resource at each call.
 */
#include "api/live/ZVGlobal.h"

#include "api/live/ZVAPI_Data.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/MqttImClient.h"

#include <mutex>

namespace hv {
namespace {

std::optional<std::string> zvGlobalResourceText(std::string_view fileName, std::string_view key) {
  const auto settings = HVResources::readJson(fileName);
  const auto* value = settings ? hv_getObjectForKey(*settings, key) : nullptr;
  return value && value->is_string() ? std::optional<std::string>(value->get_string()) : std::nullopt;
}

}  // namespace

// Asked for every chat line heard: read once per resource folder.
std::optional<std::string> ZVForumKey() {
  static std::mutex lock;
  static std::optional<unsigned> folder;
  static std::optional<std::string> key;
  std::lock_guard held(lock);
  // The folder starts unset and so differs from any generation, which makes the first call read. A
  // missing key is remembered too and is not looked up again until the generation changes.
  if (const unsigned now = HVResources::directoryGeneration(); folder != now) {
    key = zvGlobalResourceText("Station-Setting.json", "ForumKey");
    folder = now;
  }
  return key;
}

std::optional<std::string> ZVSettingText(std::string_view key) {
  return zvGlobalResourceText("Builtin-Settings.json", key);
}

std::shared_ptr<ImClient> ZVLiveChatClient() {
  MqttImClient::Tls tls;
  // Just the exact text "1" turns TLS on; a missing setting or a text such as "true" leaves it
  // off.
  tls.enabled = ZVSettingText("liveChatTls").value_or("0") == "1";
  tls.caFile = ZVSettingText("liveChatCaFile").value_or("");
  return std::make_shared<MqttImClient>(ZVSettingText("liveChatHost").value_or("127.0.0.1"),
                                        ZVAPI_Data::sharedInstance().chatPort(),
                                        ZVSettingText("liveChatAppKey").value_or(""), std::move(tls));
}

double NSTimeIntervalTimeCount(std::string_view milliseconds) {
  const boost::json::value text(boost::json::string{milliseconds});
  // The division is done on integers, so part seconds are dropped first: "1700000005999" becomes
  // 1700000005, and with the clock at 1700000000.0 the result is 5.0.
  return static_cast<double>(integerOf(&text) / 1000) - HVClock::now();
}

}  // namespace hv
