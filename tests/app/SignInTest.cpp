/*
 * Runs the daily sign-in twice for one demo member and checks the alert that each answer from the
 * test site leads to.
 */
#include <gtest/gtest.h>

#include "app/HVScreenLayers.h"
#include "core/HVOperationQueue.h"
#include "framework/HVScreenRegistry.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/DemoMembers.h"

namespace hvtest {
namespace {

class SignInTest : public RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::registerAllScreens();
  }
  void TearDown() override {
    ui::testing::TourStops::shared().resetForTesting();
    RoutedScreenTest::TearDown();
  }
  void signIn() {
    hv::HVScreenRegistry::shared().runAction("HVSignInView");
    // The order matters: the queued request has to finish, its result is then delivered by
    // pumping, and after that the clock can move past the delay of the alert.
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    ui::testing::advanceTime(3);  // the success alert follows the credits' fall by a second
  }
  ui::testing::AlertSink alerts_;
};

TEST_F(SignInTest, TheDailySignInShowsTheSitesAnswerOncePerDay) {
  ASSERT_TRUE(logInAs(kXiaoMing)->rs);
  signIn();
  signIn();
  ASSERT_EQ(alerts_.alerts().size(), 2u);
  EXPECT_EQ(alerts_.alerts()[0].title, "签到成功");
  EXPECT_NE(alerts_.alerts()[0].message.find("积分+"), std::string::npos);
  EXPECT_EQ(alerts_.alerts()[1].title, "");
  EXPECT_EQ(alerts_.alerts()[1].message, "今天已经签到过了，明天再来吧");
  // Both taps reach the site, so the refusal of a second sign-in on one day is the site's answer
  // and not a check in the client.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_PLUG_SIGN").size(), 2u);
}

}  // namespace
}  // namespace hvtest
