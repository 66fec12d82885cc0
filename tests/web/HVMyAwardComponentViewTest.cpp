/*
 * Checks the screen that exchanges a member's invite reward for credits or phone credit, against a
 * site whose database the tests write and read. openWith stores the reward row, opens the screen
 * through the app's navigation and waits for its model, so the checks read views already filled
 * from the site. The exchange test then presses the buttons and compares the alerts, the sent
 * requests and the stored row. Logging in and the row both use uid 3, which ties the reward to the
 * member on screen. The last test needs no screen and calls the credits computation directly.
 */
#include "web/invite/HVMyAwardComponentView.h"

#include <gtest/gtest.h>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "web/WebRegistration.h"
#include "widgets/HVSegmentedControl.h"

namespace {

using hv::HVMyAwardComponentView;

class HVMyAwardComponentViewTest : public hvtest::RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::registerWebScreens();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    hvtest::logInDemoMember(site(), 3);
  }
  // The member's reward as the site keeps it, then the screen opened on it.
  HVMyAwardComponentView* openWith(std::int64_t available, bool phonePending) {
    // The row goes in before the screen opens, because the screen reads its reward from the site.
    // OR REPLACE lets a later openWith in the same test put a new balance and pending flag over
    // the old ones.
    site().db().run(
        "INSERT OR REPLACE INTO invite_members (uid, code, reward_sum, available, checked, phone_pending) "
        "VALUES (3, '100003', 15, ?, 1, ?)",
        {available, phonePending ? 1 : 0});
    hv::HVNavigationHelper::HVNavigationHelperPushToMyAward("1");
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.5);
    auto* container = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    auto* page = container ? dynamic_cast<HVMyAwardComponentView*>(container->componentView()) : nullptr;
    // The model stays null until the site has answered. The wait can also run out, so callers test
    // awardModel() again as well as the page, which is null if another screen is on top.
    if (page) pumpUntil([&] { return page->awardModel() != nullptr; });
    return page;
  }

  ui::testing::AlertSink sink_;
};

TEST_F(HVMyAwardComponentViewTest, PhoneCreditIsOfferedFromTheMinimumAndNotWhileOneIsPending) {
  struct Case {
    const char* name;
    std::int64_t available;
    bool pending;
    bool offered;
    std::string note;  // empty: the note box is gone
  };
  const std::string minimum = hv::HVFormatText(hv::HVLocalizedString("invite_activity_error"), {"10"});
  // The balances sit below the minimum of 10 and exactly on it; the last case has enough but is
  // held back by the pending exchange.
  for (const auto& c : {Case{"5 of 10", 5, false, false, minimum}, Case{"10 of 10", 10, false, true, ""},
                        Case{"pending", 10, true, false, hv::HVLocalizedString("invite_activity_wait")}}) {
    auto* page = openWith(c.available, c.pending);
    ASSERT_TRUE(page && page->awardModel()) << c.name;
    auto* charge = page->chargeView();
    EXPECT_EQ(charge->convertButton()->isEnabled(), c.offered) << c.name;
    EXPECT_EQ(charge->teleTextField()->isEnabled(), c.offered) << c.name;
    // The credits exchange has no minimum here: with 5 of 10 its button is on while the phone
    // button is off. Only a pending phone exchange turns it off.
    EXPECT_EQ(page->sliverView()->convertButton()->isEnabled(), !c.pending) << c.name;
    if (!c.note.empty()) {
      EXPECT_EQ(charge->noteLabel()->text(), c.note) << c.name;
      EXPECT_FALSE(charge->noteLabel()->isHidden()) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(charge->noteBox()->frame().height(), 0) << c.name;
      EXPECT_DOUBLE_EQ(charge->explainBox()->frame().y(), 120) << c.name << ": the explanation moves up";
    }
  }
}

TEST_F(HVMyAwardComponentViewTest, EveryLabelShowsItsWholeText) {
  auto* page = openWith(10, false);
  ASSERT_TRUE(page && page->awardModel());
  for (auto* label : ui::testing::findViews<ui::Label>(page))
    EXPECT_FALSE(label->layout().isTruncated()) << label->text();
}

TEST_F(HVMyAwardComponentViewTest, ExchangesReachTheSite) {
  auto* page = openWith(7, false);
  ASSERT_TRUE(page && page->awardModel());
  EXPECT_EQ(page->sliverView()->creditsLabel()->text(), "700") << "7 at 100 credits each";
  page->tabs()->setSelectedSegmentIndex(1, false, true);
  EXPECT_TRUE(page->chargeView()->isHidden());
  EXPECT_FALSE(page->sliverView()->isHidden());

  page->sliverView()->convertBtnClick();
  EXPECT_FALSE(page->sliverView()->convertButton()->isEnabled()) << "off while its request runs";
  // Nothing has been pumped since the first click, so its request is still unanswered. If this
  // click sent another, the total of 2 requests checked at the end would be 3.
  page->sliverView()->convertBtnClick();
  ASSERT_TRUE(pumpUntil([&] { return !sink_.alerts().empty(); }));
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("invite_activity_convertsuccess"));
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_ACTIVITY_INVITEEXCHANGE", "mobile"), "<absent>");
  EXPECT_TRUE(page->sliverView()->convertButton()->isEnabled()) << "on again once answered";

  // A fresh row of 10 is needed because the balance of 7 is below the minimum for phone credit.
  page = openWith(10, false);
  ASSERT_TRUE(page && page->awardModel());
  auto* charge = page->chargeView();
  charge->convertBtnClick();
  ASSERT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("invite_activity_inputtele"));
  EXPECT_TRUE(charge->convertButton()->isEnabled()) << "an empty number is not sent";
  charge->teleTextField()->setText("13800138000");
  charge->convertBtnClick();
  charge->convertBtnClick();
  // Counted after both clicks and before any pumping, so the one further alert can only come from
  // the site's answer.
  const auto before = sink_.alerts().size();
  ASSERT_TRUE(pumpUntil([&] { return sink_.alerts().size() == before + 1; }));
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("invite_activity_convertsuccess"));
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_ACTIVITY_INVITEEXCHANGE").size(), 2u) << "one credits, one phone exchange";
  // Unlike the credits button, this one stays off after success, because the exchange is now
  // pending in the member's row.
  EXPECT_FALSE(charge->convertButton()->isEnabled());
  EXPECT_EQ(site().db().query("SELECT phone_pending FROM invite_members WHERE uid = 3").at(0).at("phone_pending"), 1);
}

TEST_F(HVMyAwardComponentViewTest, CreditsAreCheckedWholeNumbers) {
  struct Case {
    const char* amount;
    const char* ratio;
    std::optional<std::int64_t> credits;
  };
  // Leading digits count and the rest is ignored: "7元" reads as 7, and the ratio "1:1" as 1,
  // giving 7 × 1 = 7. An amount without digits gives no value, and neither does the largest 64-bit
  // number times 2, which would overflow.
  for (const auto& c : {Case{"7", "100", 700}, Case{"7元", "100", 700}, Case{"x", "100", std::nullopt},
                        Case{"7", "1:1", 7}, Case{"9223372036854775807", "2", std::nullopt}}) {
    EXPECT_EQ(hv::HVConvertSliverView::credits(c.amount, c.ratio), c.credits) << c.amount << " × " << c.ratio;
  }
}

}  // namespace
