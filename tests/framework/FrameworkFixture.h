#pragma once
// The app's window with a root tab bar inside a navigation stack, the framework's globals pointed at it, and
// every screen the router names registered as a recording fake.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/HVPublicViewController.h"
#include "framework/HVScreenRegistry.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {

// A controller made by the registry for a route: its class name and the arguments it was made with.
class RecordedController : public ui::ViewController {
 public:
  RecordedController(std::string name, std::any args) : name(std::move(name)), args(std::move(args)) {}
  std::string name;
  std::any args;
};

class FrameworkTest : public ScreenSiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a recording fake for every body and controller name the factory and the router use.
  void registerFakes();
  // Makes the session's current member have this token (none: logged out).
  void setToken(const std::optional<std::string>& token);

  ui::NavigationController& nav() { return *nav_; }
  ui::ViewController* top() { return nav_->topViewController(); }
  std::size_t depth() { return nav_->viewControllers().size(); }
  // The pushed public container on top, or null.
  hv::HVPublicViewController* topPublic();
  // The body class the top public container hosts, or the recorded controller's name.
  std::string topTarget();
  template <class Args>
  const Args* topArgs() {
    auto* recorded = dynamic_cast<RecordedController*>(top());
    return recorded ? std::any_cast<Args>(&recorded->args) : nullptr;
  }
  void settle();  // lets transitions finish

  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<ui::TabBarController> tabBar_;
  std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace hvtest
