#pragma once
// A window with a navigation stack, this layer's screens registered, the routes they open recorded, and a way to
// open a list component as the router would.
#include <functional>
#include <memory>
#include <string>

#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {

class TopicsScreenTest : public RoutedScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pushes a public container for a component of that type and style; the screen is W wide.
  hv::HVBaseComponentView* open(const std::string& type, const std::string& style, double W,
                                const std::function<void(hv::HVExtParamsModel&)>& params = {});
  // Lets the delayed second start and the loads run: moves the clock, pumps until the queue is idle.
  void settle(double seconds = 0.3);

  std::unique_ptr<ui::testing::AlertSink> alerts_;
};

}  // namespace hvtest
