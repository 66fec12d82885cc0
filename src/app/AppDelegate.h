#pragma once
#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/HVLoadingPageHelp.h"
#include "core/HVOwner.h"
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
// stack. Lives for the whole process; main thread only.
class AppDelegate : public ui::Application::Delegate {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool didFinishLaunchingWithOptions(const LaunchOptions& options);

  ui::Window* window() const { return window_.get(); }
  const std::shared_ptr<HVBottomTabBarController>& globalTabBar() const { return tabBar_; }
  const std::shared_ptr<HVSlipNavigationController>& navigationController() const { return navigation_; }

 private:
  void makeRoot();

  HVOwner owner_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<HVBottomTabBarController> tabBar_;
  std::shared_ptr<HVSlipNavigationController> navigation_;
  HVLoadingPageHelp splash_;
};

}  // namespace hv
