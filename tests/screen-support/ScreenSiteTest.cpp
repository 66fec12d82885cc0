/*
 * Prepares each screen test with the Qt loop as main thread and a reset, hand-driven animation
 * clock, and drains outstanding work before the site goes down.
 */
#include "screen-support/ScreenSiteTest.h"

#include "core/HVOperationQueue.h"
#include "platform/AnimationClock.h"
#include "platform/testing/Testing.h"

namespace hvtest {

void ScreenSiteTest::SetUpTestSuite() { ui::testing::ensureApplication(); }

void ScreenSiteTest::SetUp() {
  SiteTest::SetUp();
  hv::MainThread::setInstance(&qtMainThread_);
  ui::AnimationClock::shared().runManually();
  ui::AnimationClock::shared().reset();
}

void ScreenSiteTest::TearDown() {
  // Workers finish first, then the loop is pumped, so completions they posted run while the site
  // still exists.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  ui::AnimationClock::shared().reset();
  SiteTest::TearDown();
}

bool ScreenSiteTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  return ui::testing::pumpUntil(done, bound);
}

}  // namespace hvtest
