#pragma once
// The app's window with a root tab bar inside a navigation stack, the framework's globals pointed at it, and
// every screen the router names registered as a recording fake.
#include <optional>
#include <string>

#include "framework/HVPublicViewController.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {

class FrameworkTest : public RoutedScreenTest {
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
    return topRoute<Args>();
  }
  void settle();  // lets transitions finish
};

}  // namespace hvtest
