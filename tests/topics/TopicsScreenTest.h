#pragma once
// A window with a navigation stack, this layer's screens registered, the routes they open recorded, and a way to
// open a list component as the router would.
#include <any>
#include <memory>
#include <string>

#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {

class RecordedRoute : public ui::ViewController {
 public:
  RecordedRoute(std::string name, std::any args) : name(std::move(name)), args(std::move(args)) {}
  std::string name;
  std::any args;
};

class TopicsScreenTest : public ScreenSiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pushes a public container for a component of that type and style; the screen is W wide.
  hv::HVBaseComponentView* open(const std::string& type, const std::string& style, double W,
                                const std::function<void(hv::HVExtParamsModel&)>& params = {});
  template <class Args>
  const Args* topRoute() {
    auto* recorded = dynamic_cast<RecordedRoute*>(nav_->topViewController());
    return recorded ? std::any_cast<Args>(&recorded->args) : nullptr;
  }
  std::string topRouteName();
  // Lets the delayed second start and the loads run: moves the clock, pumps until the queue is idle.
  void settle(double seconds = 0.3);

  std::unique_ptr<ui::testing::AlertSink> alerts_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<ui::TabBarController> tabBar_;
  std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace hvtest
