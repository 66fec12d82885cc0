/*
 * Drives the invite activity screen through the app's own navigation against the test site, which
 * keeps the members, their codes and their rewards in a database. A test logs a member in, opens
 * the activity and waits for its model, then taps by calling the page's handlers and reads back
 * labels, alerts, recorded requests and database rows. Logging in comes before opening, because
 * the tests expect the page to show that member's state. The last test needs no screen: it checks
 * the helpers that build addresses and read amounts.
 */
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVPackageInfo.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "platform/Screen.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "web/WebRegistration.h"
#include "web/invite/HVInviteActvityComponentView.h"
#include "web/invite/HVInviteFaceToFaceCompnentView.h"
#include "web/invite/HVInviteViews.h"
#include "web/scan/HVQRScanner.h"

namespace {

using hv::HVInviteActvityComponentView;

class HVInviteActvityComponentViewTest : public hvtest::RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::registerWebScreens();
    // The layout assertions depend on this width: a 200 wide code view centred in 320 starts at x
    // = (320 - 200) / 2 = 60.
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  }

  // Pushes the component the way the app does, then waits for the page's model. It returns null
  // when another screen is on top, and may return a page without a model when the wait runs out,
  // so callers assert both.
  HVInviteActvityComponentView* openActivity() {
    auto component = std::make_shared<hv::HVComponentModel>();
    component->type = "invite";
    component->extParams = std::make_shared<hv::HVExtParamsModel>();
    component->extParams->topicId = "1";
    hv::HVNavigationHelper::HVNavigationHelperPushToInviteComponentModel(component);
    auto* page = topBody<HVInviteActvityComponentView>();
    if (page) pumpUntil([&] { return page->model() != nullptr; });
    return page;
  }
  template <class Body>
  Body* topBody() {
    // The push has to be processed and half a second of test time passed before the top controller
    // is read; read at once, it could still be the previous screen.
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.5);
    auto* container = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    return container ? dynamic_cast<Body*>(container->componentView()) : nullptr;
  }
  std::int64_t rewardOf(std::int64_t uid) {
    return site()
        .db()
        .query("SELECT reward_sum FROM invite_members WHERE uid = ?", {uid})
        .at(0)
        .at("reward_sum")
        .as_int64();
  }
  // Counts since the test began, so a later expectation of one request also covers the earlier
  // attempts.
  std::size_t checks() { return site().requestsTo("URL_SUFFIX_ACTIVITY_INVITECHECK").size(); }

  ui::testing::AlertSink sink_;
};

TEST_F(HVInviteActvityComponentViewTest, AFriendsCodeCreditsTheInviterOnceAndThenTheFieldIsClosed) {
  hvtest::logInDemoMember(site(), 2);
  auto* inviter = openActivity();
  ASSERT_TRUE(inviter && inviter->model());
  // The code is read from the database rather than written here, so the test holds whatever code
  // the site gives the member.
  const std::string inviterCode(
      site().db().query("SELECT code FROM invite_members WHERE uid = 2").at(0).at("code").as_string());
  EXPECT_NE(inviter->myCodeLabel()->text().find(inviterCode), std::string::npos);

  // From here member 3 is logged in and enters the code of member 2; the reward must land on the
  // inviter's row, not on this one.
  hvtest::logInDemoMember(site(), 3);
  auto* page = openActivity();
  ASSERT_TRUE(page && page->model());
  EXPECT_TRUE(page->validateTextField()->isEnabled());
  EXPECT_EQ(page->validateTextField()->keyboardType(), ui::KeyboardType::NumberPad);
  EXPECT_NE(page->dateLab()->text().find(hv::intervalYYMMDD(std::stoll("1698796800000"))), std::string::npos)
      << page->dateLab()->text();

  // The field is still empty. The alert is there without pumping events, so the refusal happens
  // before anything is sent.
  page->commitBtnClickWith();
  ASSERT_EQ(sink_.alerts().size(), 1u);
  EXPECT_EQ(sink_.alerts()[0].message, hv::HVLocalizedString("invite_activity_alert")) << "an empty code is not sent";
  EXPECT_TRUE(page->commitButton()->isEnabled());

  page->validateTextField()->setText(inviterCode);
  // No events are pumped between the two taps, so the second one meets the first request still
  // unanswered.
  page->commitBtnClickWith();
  page->commitBtnClickWith();
  // The count includes the empty-code alert: index 0 is that one, index 1 the answer of the site.
  ASSERT_TRUE(pumpUntil([&] { return sink_.alerts().size() == 2; }));
  EXPECT_EQ(checks(), 1u) << "a second tap while the request runs sends nothing";
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_ACTIVITY_INVITECHECK", "code"), inviterCode);
  EXPECT_EQ(sink_.alerts()[1].message, hv::HVLocalizedString("invite_activity_validatesuccess"));
  EXPECT_FALSE(page->commitButton()->isEnabled());
  EXPECT_EQ(rewardOf(2), 10) << "the inviter is credited";

  // Opened again, the page has to learn from its newly loaded model that the code was used.
  page = openActivity();
  ASSERT_TRUE(page && page->model());
  EXPECT_FALSE(page->validateTextField()->isEnabled()) << "a member who entered a code cannot enter another";
  EXPECT_EQ(page->validateTextField()->placeholder(), hv::HVLocalizedString("invite_activity_alreadyvolicate"));
  EXPECT_FALSE(page->commitButton()->isEnabled());
}

TEST_F(HVInviteActvityComponentViewTest, TheWeChatRowFollowsItsSettingAndFaceToFaceShowsTheDownloadCode) {
  hvtest::logInDemoMember(site(), 3);
  auto* page = openActivity();
  ASSERT_TRUE(page && page->model());
  EXPECT_DOUBLE_EQ(page->firstCard()->frame().height(), 90) << "the build leaves the WeChat app id unset";
  EXPECT_TRUE(page->weChatRow()->isHidden());

  page->buttonOnClick(HVInviteActvityComponentView::FaceToFaceTag);
  auto* face = topBody<hv::HVInviteFaceToFaceCompnentView>();
  ASSERT_TRUE(face);
  EXPECT_DOUBLE_EQ(face->codeView()->frame().width(), 200);
  EXPECT_DOUBLE_EQ(face->codeView()->frame().x(), 60);
  EXPECT_NE(face->caption()->text().find(hv::HVPackageInfo::displayName().value_or("?")), std::string::npos);

  // The image arrives after the screen opens, so the test waits up to ten seconds for it.
  ASSERT_TRUE(pumpUntil([&] { return !face->codeView()->image().isNull(); }, std::chrono::seconds(10)));
  // One byte per pixel, the layout in which the scanner is given its rows.
  const QImage code = face->codeView()->image().pixels().convertToFormat(QImage::Format_Grayscale8);
  std::vector<std::uint8_t> rows;
  // QImage pads each scan line to a multiple of four bytes, so only the first width() bytes of a
  // line are copied: a 198 pixel line takes 200 bytes, and keeping the last two would shift every
  // following row.
  for (int y = 0; y < code.height(); ++y)
    rows.insert(rows.end(), code.constScanLine(y), code.constScanLine(y) + code.width());
  EXPECT_EQ(hv::HVQRScanner().firstSymbol({code.width(), code.height(), rows.data()}), site().baseUrl() + "/download")
      << "the site's download code, read by the app's own scanner";
}

TEST_F(HVInviteActvityComponentViewTest, AddressesAndAmounts) {
  struct Rule {
    const char* rule;
    const char* opened;
  };
  for (const auto& c : {Rule{"m.example.org/rule", "http://m.example.org/rule"},
                        Rule{"http://m.example.org/rule", "http://m.example.org/rule"},
                        Rule{"https://m.example.org/rule", "https://m.example.org/rule"}}) {
    EXPECT_EQ(HVInviteActvityComponentView::rulesAddress(c.rule), c.opened);
  }
  hv::HVInviteModel model;
  model.shareAppUrl = boost::json::value("http://127.0.0.1/download?invite=100001");
  EXPECT_EQ(HVInviteActvityComponentView::shareAddress(model), "http://127.0.0.1/download?invite=100001");
  model.shareAppUrl.reset();
  const std::string download = HVInviteActvityComponentView::shareAddress(model);
  EXPECT_TRUE(download.ends_with("/download")) << download;
  EXPECT_EQ(download.find("http", 1), std::string::npos) << "a whole download address is not put after the base";

  struct Amount {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // Digits count only at the start and the text after them is ignored, so "7元" gives 7. No digits
  // gives no value rather than 0, and twenty nines, beyond the 64-bit range, also give none
  // instead of a clamped number.
  for (const auto& c : {Amount{"7元", 7}, Amount{"10", 10}, Amount{"元", std::nullopt}, Amount{"", std::nullopt},
                        Amount{"99999999999999999999", std::nullopt}, Amount{"-3", -3}}) {
    EXPECT_EQ(hv::invite::leadingNumber(c.text), c.value) << c.text;
  }
}

}  // namespace
