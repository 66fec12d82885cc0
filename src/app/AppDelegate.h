#pragma once
#include <QPointer>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>

#include "api/HVPushPayload.h"
#include "api/HVSocialLibraries.h"
#include "app/HVLoadingPageHelp.h"
#include "core/HVOwner.h"
#include "platform/AlertPanel.h"
#include "platform/Application.h"

namespace ui {
class Window;
}

namespace hv {
class HVBottomTabBarController;
class HVSlipNavigationController;

// What the app was started with: a push payload or an address it was opened for.
struct LaunchOptions {
  std::optional<boost::json::object> remoteNotification;
  std::optional<std::string> url;
};

// Owns the process-wide objects and runs the launch order: window, crash reporter, heartbeats, start-up
// sequencer (the configuration is installed when it returns), analytics, the root tab bar inside the swipe-back
// stack. It also answers what reaches the app from outside: pushes, the device token, links and the social
// apps' answers. Lives for the whole process; main thread only.
class AppDelegate : public ui::Application::Delegate {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool didFinishLaunchingWithOptions(const LaunchOptions& options);

  // Push start-up: registration, the test-build notice or the badge reset, the launch push.
  void operationRemoteWithOptions(const LaunchOptions& options);
  void applicationDidReceiveRemoteNotification(const boost::json::object& payload) override;
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override;
  void applicationDidRegisterUserNotificationSettings() override;
  // The social apps' callbacks first, then the site's deep links.
  bool applicationOpenURL(const std::string& url, const std::string& sourceApplication) override;
  // The deep links: true for the three kinds, whether or not they open a screen.
  bool handleOpenURL(const std::string& url);
  void onResp(const HVSocialLibraries::Response& response);
  // The push alert on screen, if any.
  ui::AlertPanel* notificationAlert() const { return notificationAlert_; }

  ui::Window* window() const { return window_.get(); }
  const std::shared_ptr<HVBottomTabBarController>& globalTabBar() const { return tabBar_; }
  const std::shared_ptr<HVSlipNavigationController>& navigationController() const { return navigation_; }

 private:
  void makeRoot();
  void registerXGPush();
  void showNotificationAlert(const std::string& title, const std::string& cancel, const std::string& other,
                             std::function<void()> open);
  void processLive(const HVPushPayload& push);
  void processSimple(const HVPushPayload& push);

  HVOwner owner_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<HVBottomTabBarController> tabBar_;
  std::shared_ptr<HVSlipNavigationController> navigation_;
  HVLoadingPageHelp splash_;
  QPointer<ui::AlertPanel> notificationAlert_;
};

}  // namespace hv
