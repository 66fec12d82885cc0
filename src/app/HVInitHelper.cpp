/*
 * Runs the start-up sequence and keeps the device token registered with the site. initData puts
 * the shared queue in place first, starts the location, login and configuration requests on it,
 * and returns only once a configuration is installed, because initConfig waits in a nested event
 * loop. After that the login notification drives the class: each one uploads the last known device
 * token again for the current member.
 */
#include "app/HVInitHelper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdint>
#include <exception>
#include <mutex>
#include <sstream>

#include "api/HVConfigService.h"
#include "api/HVLocationService.h"
#include "api/HVLoginService.h"
#include "api/HVPushAddDeviceTokenService.h"
#include "api/HVSystemSettingService.h"
#include "api/HVUserSettingSource.h"
#include "app/HVUpDateAppHelp.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVLocationHelper.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVPackageInfo.h"
#include "core/HVResources.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "core/VIDAZ_Data.h"
#include "core/ZeVuradizuRedurevezAroziza.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADManager.h"
#include "platform/StatusBar.h"
#include "platform/WebView.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr std::string_view kDesktopAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/28.0.1500.72 "
    "Safari/537.36";

std::string stationValue(std::string_view key) {
  const auto settings = HVResources::readJson("Station-Setting.json");
  const auto* value = settings ? hv_getObjectForKey(&*settings, key) : nullptr;
  return value && value->is_string() ? std::string(value->as_string()) : "";
}

std::string formatOne(std::string format, const std::string& argument) {
  // Only the first "%@" is replaced; a format without one comes back unchanged.
  if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, argument);
  return format;
}

int partOf(const std::vector<std::string>& parts, std::size_t index) {
  // A missing part counts as 0, so "2.4" compares equal to "2.4.0".
  if (index >= parts.size()) return 0;
  const boost::json::value text(parts[index]);
  return static_cast<int>(integerOf(&text));
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
  return parts;
}

}  // namespace

HVInitHelper& HVInitHelper::sharedInstance() {
  static HVInitHelper helper;
  return helper;
}

void HVInitHelper::initData() {
  // Has to come first: the location callback looks the queue up here and posts nothing without it,
  // and the heartbeats started earlier also send nothing until it is set.
  HVAppGlobals::shared().setGlobalQueue(&HVOperationQueue::GlobalQueue());
  ui::StatusBar::setStyle(ui::StatusBarStyle::BlackOpaque);
  userLocation();
  setUserAgent();
  HVUserSettingSource::install();
  HVUserData::sharedInstance().loadData();
  userLogin();
  initConfig();
  HVUpDateAppHelp::sharedInstance().upDateAppFromStart(true);
  // Removing before adding leaves one observer even if initData runs again, so a login does not
  // upload the token twice.
  HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this);
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(this, [this](const auto&) { onChangeUserLogin(); });
}

void HVInitHelper::registerForRemoteNotifications(const std::optional<std::string>& token) {
  if (!token) return;
  // Kept for onChangeUserLogin. A login that comes before any token is known uploads nothing.
  devToken_ = token;
  // The shared queue runs uploads side by side: an earlier one (without the member who has since logged in)
  // must not reach the site after a later one, so uploads go one at a time and one overtaken is dropped.
  static std::mutex sending;
  static std::uint64_t lastSent = 0;
  // The uid and the number are captured now, on the caller's side, and not when the operation
  // runs, so a higher number always means a later call with a newer uid.
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_,
      [token = *token, uid = HVUserData::sharedInstance().currentUserValue("uid"),
       number = ++tokenUploads_]() -> std::shared_ptr<void> {
        const std::lock_guard lock(sending);
        // If upload 2 gets the lock before upload 1, lastSent is 2 and upload 1 returns without
        // sending. In the usual order both are sent, one after the other. lastSent is touched only
        // under the lock.
        if (number < lastSent) return nullptr;
        lastSent = number;
        HVPushAddDeviceTokenService().addDeviceToken(token, uid);
        HVSystemSettingService().systemSetLocationWithDeviceToken(token);
        return nullptr;
      },
      [](std::shared_ptr<void>) {}));
}

void HVInitHelper::onChangeUserLogin() { registerForRemoteNotifications(devToken_); }

void HVInitHelper::initAd() { TSLADManager::sharedInstance().startWithAppKey(stationValue("ForumKey"), "1", 0); }

void HVInitHelper::userLocation() {
  HVLocationHelper::sharedInstance().requestLocationWith([this](std::shared_ptr<const TSLLocationModel> fix) {
    // Without a fix or a city nothing is posted.
    if (!fix || isEmpty(fix->city)) return;
    // The worker gets its own copy, so it does not depend on the callback's pointer staying alive.
    const TSLLocationModel place = *fix;
    if (HVOperationQueue* queue = HVAppGlobals::shared().globalQueue()) {
      queue->addOperation(HVInvocationOperation::create(
          owner_,
          [place]() -> std::shared_ptr<void> {
            HVLocationService().locationUserInfoWithLongitude(std::to_string(place.lng), std::to_string(place.lat),
                                                              place.simpleAddress);
            return nullptr;
          },
          [](std::shared_ptr<void>) {}));
    }
  });
}

std::string HVInitHelper::webAgent() {
  return "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/" HV_WEB_ENGINE_VERSION
         " Chrome/" HV_BROWSER_CORE_VERSION " Safari/537.36";
}

// Sets two agents. Web views get the engine's own agent text, while the header agent for
// kUserAgentHeader depends on the forum: the same text when forum_PoweredBy is "brevant", else the
// desktop one, also when the field is missing or not a text. Both end in " Tessaly".
void HVInitHelper::setUserAgent() {
  const std::string web = webAgent();
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.registerDefaults({{HVUserDefaults::kUserAgent, web + " Tessaly"}});
  ui::WebView::setDefaultUserAgent(web + " Tessaly");
  const auto info = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const auto* poweredBy = info.if_contains("forum_PoweredBy");
  const bool brevant = poweredBy && poweredBy->is_string() && poweredBy->as_string() == "brevant";
  defaults.setObject(boost::json::value((brevant ? web : std::string(kDesktopAgent)) + " Tessaly"),
                     HVUserDefaults::kUserAgentHeader);
}

void HVInitHelper::userLogin() {
  const auto credential = HVUserData::silentLoginCredential();
  if (isEmpty(credential)) return;  // no credential set: no silent login
  // Start-up does not wait for this login, and its result is ignored here.
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_,
      [name = *credential]() -> std::shared_ptr<void> {
        return HVLoginService().loginAppWithUserName(name, name, "0", std::nullopt, std::nullopt);
      },
      [](std::shared_ptr<void>) {}));
}

void HVInitHelper::initConfig() {
  // Lives on this stack frame and is captured by reference, which works because the loop below
  // does not return before the completion has set it. Other events are handled during the wait, so
  // timers and other completions can run before the configuration is installed.
  bool done = false;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_, [] { return HVConfigService().getConfigModel(); },
      [this, &done](std::shared_ptr<HVConfigModel> model) {
        installConfig(std::move(model));
        done = true;
      }));
  // Sleeps until the reply's event: the timed form of this call never waits, and its spinning took the CPU
  // from the very request it waited for.
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// True when the server's version is the lower one. The first differing part of three decides,
// compared as numbers: for client 2.4.0, server 2.3.9 gives true (3 < 4) and server 2.10.0 gives
// false (10 > 4). Equal versions give false, and an absent server version counts as 0.0.0.
bool HVInitHelper::isLowerVersion(const std::string& clientVersion, const std::optional<std::string>& serverVersion) {
  const auto client = split(clientVersion);
  const auto server = split(serverVersion.value_or(""));
  for (std::size_t i = 0; i < 3; ++i) {
    const int mine = partOf(client, i);
    const int theirs = partOf(server, i);
    if (theirs != mine) return theirs < mine;
  }
  return false;
}

void HVInitHelper::installConfig(std::shared_ptr<HVConfigModel> model) {
  // Worked out before the try block because model may be replaced inside it. The handler needs to
  // know whether the server's own model was good: if so, an exception from the version check or
  // its alert does not cost the app that model.
  const bool usable = model && model->rs && !model->moduleList.empty();
  try {
    if (!model || !model->rs) {
      // A failed or missing reply falls back to the local configuration without telling the
      // member.
      model = HVConfigService().getLocalConfigModel();
    } else if (model->moduleList.empty()) {
      // The server answered but listed no modules, so the local configuration is used and an alert
      // names the request address.
      model = HVConfigService().getLocalConfigModel();
      const auto info = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
      HVAlertViewShowWithTitle(
          HVLocalizedString("initHelper_alert"),
          formatOne(HVLocalizedString("initHelper_alert_message"), textOf(info.if_contains("holvanRequestDominUrl"))));
    } else if (isLowerVersion(HVPackageInfo::buildVersion().value_or("2.4.0"), model->version)) {
      // Only a warning: the server's model is still the one installed.
      HVAlertViewShowWithTitle(HVLocalizedString("initHelper_alert"), HVLocalizedString("initHelper_alert_lowversion"));
    }
  } catch (const std::exception& error) {
    if (!usable) model = HVConfigService().getLocalConfigModel();
    ZeVuradizuRedurevezAroziza::sendErrInforWithTitle(
        boost::json::object{{"try-catch-exception", "std::exception"}, {"reason", error.what()}},
        ZeVuradizuRedurevezAroziza::backtrace());
  }
  // Read before the model is moved away on the next line. Without a model or a version the stored
  // text is empty.
  VIDAZ_Data::sharedVIDAZ_Data().setServerVersionPHP(model && model->version ? *model->version : "");
  HVAppGlobals::shared().setGlobalConfigModel(std::move(model));
}

}  // namespace hv
