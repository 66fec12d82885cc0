// What reaches the running app from outside: pushes, the device token, links and the social apps' answers.
#include <QtGlobal>
#include <array>

#include "api/HVIncomingURL.h"
#include "api/HVPlatformLoginHelp.h"
#include "app/AppDelegate.h"
#include "core/HVBuildSettings.h"
#include "messages/HVHeartHelper.h"
#include "app/HVInitHelper.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "platform/AlertView.h"
#include "widgets/HVAlertView.h"
#include "share/HVShareFerrunHelp.h"

namespace hv {

namespace {

using Nav = HVNavigationHelper;
using App = HVSocialLibraries::App;

constexpr int kAlertTypes = 7;  // badge, sound, alert
constexpr int kWeiboPlatform = 23;
constexpr std::string_view kTestBuildNotice =
    "您现在使用的应用是由Tessaly网企业证书打包生成的版本，该应用仅限于Tessaly网内部测试使用，严禁提供给用户下载安装，"
    "如违反规定，造成的一切后果，由您本人负责。如想普通用户下载使用，请尽快在苹果官网申请开发者账号和证书，并用自有证书"
    "打包上传appstore。特此通告！";

// The badge passes through 1 so that the final 0 is a real change even when the badge already
// stood at 0.
void resetBadge() {
  auto& application = ui::Application::shared();
  application.setApplicationIconBadgeNumber(1);
  application.setApplicationIconBadgeNumber(0);
}

bool isActive() { return ui::Application::shared().applicationState() == ui::Application::State::Active; }

std::string hexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Read as unsigned, since a negative char would index outside kDigits. Byte 0xA3 gives 10 and 3,
  // so "a3"; a leading zero digit is kept, so n bytes always give 2n digits.
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// The social app a callback address belongs to: its scheme is the callback scheme of an app id the build has.
std::optional<App> socialAppOf(const HVURLParts& url) {
  static constexpr std::array<std::pair<App, std::string_view>, 3> kApps{
      {{App::WeChat, "fr_wechat_appid"}, {App::QQ, "fr_tencent_appid"}, {App::Weibo, "fr_weibo_appid"}}};
  for (const auto& [app, key] : kApps) {
    const std::string id = HVGetInfoDicKeyWithStr(key);
    // An app whose id is empty in this build is skipped and claims no address. Only the scheme
    // built from the id is lower-cased here, so the match relies on url.scheme being lower case
    // already.
    if (!id.empty() && url.scheme == HVLowercaseASCII(HVSocialLibraries::callbackScheme(app, id))) return app;
  }
  return std::nullopt;
}

}  // namespace

// Registration comes first, so a test build registers too. After that a test build shows its
// notice and returns, leaving the badge and the launch push untouched.
void AppDelegate::operationRemoteWithOptions(const LaunchOptions& options) {
  registerXGPush();
  if (HVBuildSettings::isTestBuild()) {
    HVAlertViewShowWithTitle("", kTestBuildNotice);
    return;
  }
  resetBadge();
  if (options.remoteNotification) applicationDidReceiveRemoteNotification(*options.remoteNotification);
}

void AppDelegate::registerXGPush() {
  auto& application = ui::Application::shared();
  application.registerUserNotificationSettings(kAlertTypes, {{"INVITE_CATEGORY", {"ACCEPT_IDENTIFIER"}}});
  // Asked for here and again once the notification settings are registered, so the device token
  // may be reported more than once. HVInitHelper queues an upload for each report.
  application.registerForRemoteNotifications();
}

void AppDelegate::applicationDidRegisterUserNotificationSettings() {
  ui::Application::shared().registerForRemoteNotifications();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
  // The token arrives as raw bytes; the site is sent its hex text.
  HVInitHelper::sharedInstance().registerForRemoteNotifications(hexOf(token));
}

// The first push ends the repeating forum heartbeat for good, because closeHeart also makes later
// startHeart calls do nothing; the platform heartbeat goes on. A push of type Other then asks for
// one forum heartbeat, which works although the timer is closed.
void AppDelegate::applicationDidReceiveRemoteNotification(const boost::json::object& payload) {
  HVHeartHelper::sharedInstance().closeHeart();
  resetBadge();
  const auto push = HVPushPayload::read(payload);
  switch (push.type) {
    case HVPushPayload::Type::Video:
    case HVPushPayload::Type::Forecast:
      return processLive(push);
    case HVPushPayload::Type::Topic:
    case HVPushPayload::Type::Article:
    case HVPushPayload::Type::Url:
      return processSimple(push);
    case HVPushPayload::Type::Other:
      return HVHeartHelper::sharedInstance().onRequestHeart();
  }
}

void AppDelegate::processLive(const HVPushPayload& push) {
  auto* navigation = HVAppGlobals::shared().navigationController();
  // While the player is the top screen the push is dropped without an alert, whichever video it
  // names.
  if (navigation && HVScreenRegistry::shared().madeAs(navigation->topViewController(), "ZVPlayViewController")) return;
  // Kind and id are copied into the closure because it may run from the alert, long after push is
  // gone. Only a Video push with a member logged in opens the video itself; a Forecast, or a Video
  // with no uid, leads to the live list.
  auto open = [video = push.type == HVPushPayload::Type::Video, id = push.videoId] {
    if (video && !isEmpty(HVUserData::sharedInstance().currentUserValue("uid"))) {
      Nav::HVNavigationHelperPushToZorvikLiveWithVideoId(id);
    } else {
      Nav::HVNavigationHelperPushToZorvikLiveListAndModel(nullptr);
    }
  };
  // A launch push takes this way: didFinishLaunchingWithOptions sets Active only after
  // operationRemoteWithOptions has returned.
  if (!isActive()) return open();
  showNotificationAlert(push.alert, HVLocalizedString("ZV_AppDelegate_ignore"),
                        HVLocalizedString("ZV_AppDelegate_check"), std::move(open));
}

void AppDelegate::processSimple(const HVPushPayload& push) {
  std::function<void()> open;
  switch (push.type) {
    case HVPushPayload::Type::Topic:
      open = [id = push.topicId] {
        Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(std::nullopt, id, std::nullopt, false,
                                                                           nullptr, nullptr);
      };
      break;
    case HVPushPayload::Type::Article:
      open = [id = push.articleId] { Nav::HVNavigationHelperPushToInfoContentViewWithInfoId(id, nullptr, nullptr); };
      break;
    // Of the types sent here only Url is left. The address is checked before the alert is built,
    // so the member is not offered a button that leads nowhere.
    default:
      if (!push.url || !HVIsWebAddress(*push.url)) {
        qWarning("push: no web address to open");
        return;
      }
      open = [url = *push.url] { Nav::HVNavigationHelperPushToWebViewWithUrl(url); };
  }
  if (!isActive()) return open();
  showNotificationAlert(push.alert, HVLocalizedString("HV_AlertCancelButtonTitle"),
                        HVLocalizedString("HV_AlertShowContentView"), std::move(open));
}

void AppDelegate::showNotificationAlert(const std::string& title, const std::string& cancel, const std::string& other,
                                        std::function<void()> open) {
  // A newer push replaces the alert on screen. Index 0 is the cancel button, so the completion of
  // the older alert runs without opening its screen.
  if (notificationAlert_) notificationAlert_->dismissWithClickedButtonIndex(0, false);
  auto* alert = new ui::AlertView(title, "", nullptr, cancel, {other});
  // Held through a QPointer, which turns null when the panel is deleted, so the check above never
  // meets a dangling pointer.
  notificationAlert_ = alert;
  alert->showWithCompletion([open = std::move(open)](ui::AlertPanel&, int index) {
    // Index 1 is the one button given after cancel.
    if (index == 1) open();
  });
}

bool AppDelegate::applicationOpenURL(const std::string& url, const std::string&) {
  const auto parts = HVURLParts::parse(url);
  if (!parts) return false;
  // Once a social app's scheme matches, the address stays with that app: if the library finds no
  // answer in it the result is false, and the deep links are not tried.
  if (const auto app = socialAppOf(*parts)) {
    const auto response = HVSocialLibraries::shared().handleOpenURL(*app, *parts);
    if (response) onResp(*response);
    return response.has_value();
  }
  return handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(const std::string& url) {
  // Parsed again here because this method is public and may be called with an address that did not
  // pass through applicationOpenURL.
  const auto parts = HVURLParts::parse(url);
  const auto link =
      parts ? HVDeepLink::read(*parts, HVBuildSettings::linkScheme(), HVBuildSettings::linkDomain()) : std::nullopt;
  if (!link) return false;
  switch (link->kind) {
    case HVDeepLink::Kind::UserCenter:
      // A link without a user id opens nothing, yet still counts as handled.
      if (link->userId) Nav::HVNavigationHelperPushToUserCentWithUid(link->userId);
      break;
    case HVDeepLink::Kind::Detail:
      // Type "1" is a forum topic; any other value opens the id as an article.
      if (link->topicType == "1") {
        Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(std::nullopt, link->topicId, std::nullopt,
                                                                           false, nullptr, nullptr);
      } else {
        Nav::HVNavigationHelperPushToInfoContentViewWithInfoId(link->topicId, nullptr, nullptr);
      }
      break;
    case HVDeepLink::Kind::Web:
      if (link->webUrl) {
        Nav::HVNavigationHelperPushToWebViewWithUrl(link->webUrl);
      } else {
        qWarning("link: no web address to open");
      }
      break;
  }
  return true;
}

// Splits the social apps' answers in two: login answers go to the login helper, and only a refusal
// is shown to the member, while the rest are taken as the result of a share.
void AppDelegate::onResp(const HVSocialLibraries::Response& response) {
  if (response.kind == HVSocialLibraries::Response::Kind::Auth) {
    using Answer = HVPlatformLoginHelp::AuthAnswer;
    if (HVPlatformLoginHelp::sharedInstance().onWeChatAuthResponse(response) == Answer::Refused)
      HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("login_Wechat_fail"), 1);
    return;
  }
  // Weibo has one fixed platform number. For the other apps the number comes from the user
  // defaults, so kShareCurrentPlatform must be stored before the share leaves the app. Code 0 is
  // passed on as success, any other code as failure.
  const auto platform = response.app == App::Weibo
                            ? kWeiboPlatform
                            : static_cast<int>(HVUserDefaults::standardUserDefaults().integerForKey(
                                  HVUserDefaults::kShareCurrentPlatform));
  HVShareFerrunHelp::sharedInstance().setShareReturnBlockWithPlatform(platform, response.code == 0, response.app);
}

}  // namespace hv
