// The daily sign-in against the site: the credits fall, the site's text a second later, credits raised once a day.
#include <gtest/gtest.h>

#include "account/AccountScreenTest.h"
#include "account/signin/HVCreditsAnimation.h"
#include "account/signin/HVSignInView.h"
#include "core/HVOperationQueue.h"
#include "framework/HVScreenRegistry.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/DemoMembers.h"

namespace hvtest {
namespace {

// Runs the sign-in action by its registered name, then moves the clock step by step through the
// falling credits and the alert. signIn() waits for the global queue and pumps events, so the
// reply has been handled before a test looks. One test covers both sign-ins because the refusal
// depends on the first having been stored.
class HVSignInViewTest : public AccountScreenTest {
 protected:
  void signIn() {
    hv::HVScreenRegistry::shared().runAction("HVSignInView");
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
  }
  std::int64_t score() {
    return site().db().query("SELECT score FROM accounts WHERE uid = 2").front().at("score").as_int64();
  }
  // Gives null both when there is no overlay window and when the window lacks the tagged view.
  static ui::View* falling() {
    auto* window = hv::HVCreditsAnimation::currentWindow();
    return window ? window->viewWithTag(1011) : nullptr;
  }
};

TEST_F(HVSignInViewTest, TheCreditsFallTheSitesTextFollowsAndASecondSignInThatDayIsRefusedOnly) {
  ASSERT_TRUE(logInAs(kXiaoMing)->rs);
  const auto before = score();
  signIn();
  ASSERT_NE(falling(), nullptr);
  const double middle = ui::Screen::main().bounds().height() / 2;
  EXPECT_LT(falling()->center().y, 0) << "it starts above the screen";
  ui::testing::advanceTime(0.4);
  EXPECT_NEAR(falling()->center().y, middle, 1);
  ui::testing::advanceTime(0.4);
  EXPECT_NEAR(falling()->center().y, middle, 1) << "it rests in the middle";
  EXPECT_TRUE(alerts_->alerts().empty());
  // 0.4 + 0.4 + 0.2 makes one full second; at 0.8 s there was still no alert.
  ui::testing::advanceTime(0.2);
  ASSERT_EQ(alerts_->alerts().size(), 1u);
  EXPECT_EQ(alerts_->alerts()[0].title, "签到成功");
  EXPECT_NE(alerts_->alerts()[0].message.find("积分+"), std::string::npos);
  EXPECT_GT(score(), before);
  ui::testing::advanceTime(3);
  EXPECT_EQ(hv::HVCreditsAnimation::currentWindow(), nullptr) << "the overlay goes by itself";

  signIn();
  // A refusal shows its message at once, without any falling credits.
  EXPECT_EQ(falling(), nullptr);
  ASSERT_EQ(alerts_->alerts().size(), 2u);
  EXPECT_EQ(alerts_->alerts()[1].title, "");
  EXPECT_EQ(alerts_->alerts()[1].message, "今天已经签到过了，明天再来吧");
}

}  // namespace
}  // namespace hvtest
