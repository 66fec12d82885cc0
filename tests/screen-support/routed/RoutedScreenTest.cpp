/*
 * Builds a window, navigation stack and tab bar for each test and points the app's globals at
 * them. Teardown goes the other way: queued work lands, the globals and registry are reset, and
 * only then are the controllers released.
 */
#include "screen-support/routed/RoutedScreenTest.h"

#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace hvtest {

void RoutedScreenTest::SetUp() {
  ScreenSiteTest::SetUp();
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  window_ = std::make_unique<ui::Window>();
  tabBar_ = std::make_shared<ui::TabBarController>();
  tabBar_->setViewControllers({std::make_shared<ui::ViewController>()});
  nav_ = std::make_shared<ui::NavigationController>(tabBar_);
  nav_->setNavigationBarHidden(true, false);
  window_->setRootViewController(nav_);
  window_->makeKeyAndVisible();
  // The globals get a plain pointer while the fixture keeps ownership, so closeWindow() resets
  // them before it drops the window.
  hv::HVAppGlobals::shared().setWindow(window_.get());
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
}

void RoutedScreenTest::TearDown() {
  // Runs before the base teardown, while the site is still up. A test may have closed the window
  // already; resetting empty pointers does nothing.
  closeWindow();
  ScreenSiteTest::TearDown();
}

void RoutedScreenTest::closeWindow() {
  // Completions still queued may reach the globals: let them land before the window goes.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  window_.reset();
  nav_.reset();
  tabBar_.reset();
  ui::Screen::main().resetForTesting();
}

std::string RoutedScreenTest::topRouteName() {
  auto* recorded = dynamic_cast<RecordedRoute*>(nav_->topViewController());
  return recorded ? recorded->name : "";
}

}  // namespace hvtest
