#pragma once
// A screen fixture with the app's shape: a window whose root navigation stack holds a tab bar, the framework's
// globals pointed at them, a fresh screen registry, and routes that can be recorded in place of their screens.
#include <any>
#include <memory>
#include <string>

#include "framework/HVScreenRegistry.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {

// A controller the registry made for a recorded route: the route's name and the arguments it was opened with.
class RecordedRoute : public ui::ViewController {
 public:
  RecordedRoute(std::string name, std::any args) : name(std::move(name)), args(std::move(args)) {}
  std::string name;
  std::any args;
};

class RoutedScreenTest : public ScreenSiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets queued work land, then drops the window, the globals and the registry; the site stays up. Repeatable.
  void closeWindow();

  // Registers a recorder under that controller name.
  template <class Args>
  static void recordRoute(const std::string& name) {
    hv::HVScreenRegistry::shared().registerController<Args>(
        name, [name](const Args& args) { return std::make_shared<RecordedRoute>(name, std::any(args)); });
  }
  // The arguments the recorded route on top was opened with, or null.
  template <class Args>
  const Args* topRoute() {
    auto* recorded = dynamic_cast<RecordedRoute*>(nav_->topViewController());
    return recorded ? std::any_cast<Args>(&recorded->args) : nullptr;
  }
  std::string topRouteName();

  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<ui::TabBarController> tabBar_;
  std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace hvtest
