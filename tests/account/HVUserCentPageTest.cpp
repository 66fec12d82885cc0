// The full-page centre against the site: chosen by "style1", its rows and heights, the stretching header, the
// bar for another member, and its menus.
#include <gtest/gtest.h>

#include "account/AccountScreenTest.h"
#include "account/user/HVUserCentComponentView.h"
#include "account/user/HVUserCentViewController.h"
#include "api/HVModuleModel.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVScreenRegistry.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hvtest {
namespace {

// Opens the full-page centre for the member's own uid or another's, as a pushed screen or as a
// tab's root, and checks its rows, geometry, menus and logout. SetUp() logs in member 2, so uid 2
// is the own page and uid 3 someone else's. Expected names and credits come from the site's
// database where they could vary. The geometry tests move the scroll view directly and read the
// frames that result, so they need no gestures.
class HVUserCentPageTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    logInDemoMember(site(), 2);
  }
  // A tab's centre (no back button) comes with its module.
  hv::HVUserCentViewController* open(const std::string& uid, std::optional<std::string> style, bool back = true) {
    // The module and the back button exclude each other: with back there is none, without it an
    // empty model is passed along.
    auto module = back ? nullptr : std::make_shared<hv::HVModuleModel>();
    nav_->pushViewController(hv::HVScreenRegistry::shared().makeController(
                                 "HVUserCentViewController",
                                 hv::route::UserCent{uid, std::move(style), nullptr, module, back}),
                             true);
    settle();
    settle();
    return dynamic_cast<hv::HVUserCentViewController*>(nav_->topViewController());
  }
  static bool shows(ui::View* root, const std::string& text) {
    auto* view = ui::testing::findViewWithText(root, text);
    return view && ui::testing::isVisible(view);
  }
  static std::size_t rows(ui::View* page) {
    std::size_t count = 0;
    // Rows are recognised by their button tags, 101 to 112; the comparison yields 0 or 1 and is
    // simply added up.
    for (auto* b : ui::testing::findViews<ui::Button>(page)) count += b->tag() >= 101 && b->tag() <= 112;
    return count;
  }
};

TEST_F(HVUserCentPageTest, OnlyStyle1ChoosesTheFullPage) {
  // The match is exact and case-sensitive. "STYLE1", an empty style and no style at all fall back
  // to the other centre.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"style1", true}, {"style2", false}, {"", false}, {"STYLE1", false}, {std::nullopt, false}};
  for (const auto& [style, full] : cases) {
    SCOPED_TRACE(style.value_or("none"));
    auto* controller = open("3", style);
    ASSERT_NE(controller, nullptr);
    // Together these two checks say that one of the views exists and the other does not, whichever
    // style was asked for.
    EXPECT_EQ(controller->userCentComponentView() != nullptr, full);
    EXPECT_EQ(controller->userCentCellComponentView() != nullptr, !full);
    nav_->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(HVUserCentPageTest, TheOwnPageShowsTheSitesMemberAndItsRowsAreAllReachable) {
  for (const bool messages : {false, true}) {
    SCOPED_TRACE(messages);
    auto config = std::make_shared<hv::HVConfigModel>();
    config->isShowMessagelist = messages;
    // The configuration is set before the page opens, since the message row depends on it.
    hv::HVAppGlobals::shared().setGlobalConfigModel(config);
    auto* page = open("2", "style1")->userCentComponentView();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ismyself());
    EXPECT_TRUE(shows(page, "小明"));
    const auto account = site().db().query("SELECT score, title FROM accounts WHERE uid = 2").front();
    EXPECT_TRUE(shows(page, "积分：" + std::to_string(account.at("score").as_int64())));
    EXPECT_TRUE(shows(page, std::string(account.at("title").as_string())));
    EXPECT_EQ(rows(page), messages ? 11u : 10u);
    // 470 is 10 rows of 44 plus 30, and 514 is 11 rows of 44 plus the same 30, so the message row
    // adds its own height and no further gap.
    EXPECT_DOUBLE_EQ(page->itemsHeight(), messages ? 514 : 470);
    // If the content ended above the last row, that row could not be scrolled into view.
    EXPECT_GE(page->scrollView()->contentSize().height, hv::HVUserCentComponentView::kItemsTop + page->itemsHeight());
    EXPECT_TRUE(shows(page, "管理"));
    EXPECT_FALSE(shows(page, " 加关注"));

    page->doManage();
    ASSERT_NE(page->choiceListV(), nullptr);
    EXPECT_FALSE(page->choiceListV()->isHidden());
    page->doManage();
    EXPECT_TRUE(page->choiceListV()->isHidden()) << "the manage button toggles its menu";
    nav_->popToRootViewControllerAnimated(false);
    settle();
  }
}

// As a tab's root, the own centre is reached through its own bar: no back button takes a tap, 管理 does, and its
// menu logs the member out.
TEST_F(HVUserCentPageTest, ATabsOwnCentreLogsOutThroughItsManageButton) {
  auto* controller = open("2", "style1", false);
  ASSERT_NE(controller, nullptr);
  auto* page = controller->userCentComponentView();
  ASSERT_NE(page, nullptr);
  ui::View* root = controller->view()->rootView();
  const ui::Point backSpot = controller->view()->convertPoint({22, 42}, nullptr);
  // tapAt() returns the view that took the tap. A back button of the container at this spot would
  // not be a descendant of the page, so the check below would catch it.
  ui::View* atBack = ui::testing::tapAt(root, backSpot);
  ASSERT_NE(atBack, nullptr);
  EXPECT_TRUE(atBack->isDescendantOf(page)) << "the page's own bar lies over the container's";
  ui::View* manage = ui::testing::findViewWithText(page, "管理");
  ASSERT_NE(manage, nullptr);
  ui::View* hit = ui::testing::tap(manage);
  ASSERT_NE(hit, nullptr);
  // The text may sit on the button itself or on a label inside it, so either view may contain the
  // other.
  EXPECT_TRUE(hit->isDescendantOf(manage) || manage->isDescendantOf(hit));
  settle();
  ASSERT_NE(page->choiceListV(), nullptr);
  ui::View* logout = ui::testing::findViewWithText(page->choiceListV(), "退出登录");
  ASSERT_NE(logout, nullptr);
  ui::testing::tap(logout);
  settle();
  // Logging out asks first; nothing is sent or cleared until this answer.
  ASSERT_TRUE(alerts_->answer("确定"));
  settle();
  // The request goes out in the background, so it is waited for rather than read straight away.
  EXPECT_TRUE(pumpUntil([&] { return lastSentField(site(), "URL_SUFFIX_LOGIN", "type") == "logout"; }));
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
  EXPECT_EQ(nav_->topViewController(), controller) << "a tab's root stays where it is";
}

TEST_F(HVUserCentPageTest, TheHeaderStretchesWhenPulledAndScrollsAwayWhenPushed) {
  auto* page = open("2", "style1")->userCentComponentView();
  ASSERT_NE(page, nullptr);
  // The height is 230 plus the distance pulled: an offset of -50 gives 280 and -10 gives 240,
  // while 0 and 30 keep 230. The cases run in order on one page, so each starts from the header as
  // the one before left it; the top is -30 from the push at 30 onwards.
  const struct {
    double offset, top, height;
  } cases[] = {{-50, 0, 280}, {30, -30, 230}, {0, -30, 230}, {-10, -30, 240}};
  for (const auto& c : cases) {
    page->scrollView()->setContentOffset({0, c.offset});
    EXPECT_DOUBLE_EQ(page->changeSizeTopView()->y(), c.top) << c.offset;
    EXPECT_DOUBLE_EQ(page->changeSizeTopView()->h(), c.height) << c.offset;
  }
}

// The part of a view the page shows: its frame in the page, cut by every clipping view around it.
ui::Rect shownInPage(const ui::View& view, const ui::View& page) {
  // Everything is converted into the page's coordinates first, so that rectangles from different
  // levels can be intersected.
  QRectF shown = view.convertRect(view.bounds(), &page).toQt();
  // The walk stops before the page itself, so only views between the two can cut anything off. A
  // view that does not clip is passed over, because its children may draw outside it.
  for (const ui::View* around = view.superview(); around && around != &page; around = around->superview()) {
    if (around->clipsToBounds()) shown = shown.intersected(around->convertRect(around->bounds(), &page).toQt());
  }
  return ui::Rect::fromQt(shown);
}

// Scrolled up, the avatar, the name and the credits pass under the bar: none shows over the title or the status
// bar, and at rest nothing of them is cut.
TEST_F(HVUserCentPageTest, ScrolledHeaderRowsPassUnderTheBarNotOverIt) {
  auto* page = open("2", "style1", false)->userCentComponentView();
  ASSERT_NE(page, nullptr);
  // The name comes with the site's reply. Measuring before that would use a label without its
  // final text.
  ASSERT_TRUE(pumpUntil([&] { return page->nickNameLab()->text() == "小明"; }));
  ui::View* title = ui::testing::findViewWithText(page, "个人中心");
  ASSERT_NE(title, nullptr);
  // The title's frame is taken once, in the same coordinates that shownInPage() returns.
  const ui::Rect titleFrame = title->convertRect(title->bounds(), page);
  const ui::Rect statusBar{0, 0, page->width(), 20};
  const std::vector<ui::View*> header{page->userIconImageView(), page->nickNameLab(),
                                      ui::testing::findViewContainingText(page, "积分")};
  ASSERT_NE(header.back(), nullptr);
  // The offsets run from rest to far beyond the header, with steps in between where a row would be
  // partly under the bar.
  for (const double offset : {0.0, 40.0, 90.0, 106.0, 150.0, 200.0, 400.0}) {
    page->scrollView()->setContentOffset({0, offset});
    for (std::size_t i = 0; i < header.size(); ++i) {
      const ui::Rect shown = shownInPage(*header[i], *page);
      EXPECT_FALSE(shown.intersects(titleFrame)) << offset << " view " << i;
      EXPECT_FALSE(shown.intersects(statusBar)) << offset << " view " << i;
      // At rest the visible part must equal the full frame. Without this, a header that was
      // clipped away entirely would pass the checks above.
      if (offset == 0) {
        EXPECT_EQ(shown, header[i]->convertRect(header[i]->bounds(), page)) << i;
      }
    }
    EXPECT_GE(page->changeSizeTopView()->frame().maxY(), titleFrame.maxY())
        << offset << ": the bar keeps the header picture behind its title";
  }
}

TEST_F(HVUserCentPageTest, AnotherMembersPageFollowsOnceTheSiteStoresIt) {
  auto* page = open("3", "style1", false)->userCentComponentView();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ismyself());
  EXPECT_DOUBLE_EQ(page->h(), ui::Screen::main().bounds().height() - 50) << "a tab's page leaves room for the bar";
  EXPECT_EQ(rows(page), 6u);
  // 284 is 6 rows of 44 plus 20.
  EXPECT_DOUBLE_EQ(page->itemsHeight(), 284);
  ASSERT_TRUE(shows(page, " 加关注"));
  ui::testing::tap(ui::testing::findViewWithText(page, " 加关注"));
  settle();
  // The site's own table is checked as well as the button, so a title that flipped without a
  // stored follow would fail.
  EXPECT_FALSE(site().db().query("SELECT 1 FROM follows WHERE uid = 2 AND target = 3").empty());
  EXPECT_TRUE(shows(page, " 取消关注"));
  page->doBlackOrReport();
  ASSERT_NE(page->choiceListV(), nullptr);
  EXPECT_DOUBLE_EQ(page->choiceListV()->y(), 58);
  EXPECT_TRUE(shows(page->choiceListV(), "加入黑名单"));
}

TEST_F(HVUserCentPageTest, TheBarsFiveTitlesComeFromTheStringTable) {
  auto* page = open("3", "style1")->userCentComponentView();
  ASSERT_NE(page, nullptr);
  for (const char* key : {"usercenter_user_addFri", "usercenter_user_delFri", "usercenter_user_addAttention",
                          "usercenter_user_delAttention", "usercenter_user_goMesg"}) {
    // A title equal to its key would mean that the string table has no entry for it.
    const auto title = hv::HVLocalizedString(key);
    EXPECT_NE(title, key) << "the table has " << key;
    // Only presence is checked, not visibility, because the add and remove titles of a pair are in
    // the page together while one of them is hidden.
    EXPECT_NE(ui::testing::findViewWithText(page, title), nullptr) << key;
  }
}

}  // namespace
}  // namespace hvtest
