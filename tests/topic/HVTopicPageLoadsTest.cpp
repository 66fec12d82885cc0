/*
 * Checks which requests the topic page sends for its rows and what it does with the answers. Tests
 * seed a topic with a known number of replies, act through pulls, the go-to-page bar, the menu or
 * the helper's commands, and then compare the last request's fields with the first floor shown.
 * Others delay, fail or stop the site to see which rows and messages remain and whether the pull
 * header closes. Events have to settle between an action and its check, because loads finish
 * later.
 */
#include <gtest/gtest.h>

#include "SiteTopicPage.h"
#include "api/HVTopicRow.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "platform/Label.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "topic/HVBottomJumpPageCell.h"
#include "topic/TopicPageTest.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "widgets/HVPullTableView.h"
#include "widgets/PRFRefreshTableHeaderView.h"

namespace hvtest {
namespace {

using forumsite::SiteTopicPage;

class HVTopicPageLoadsTest : public TopicPageTest {
 protected:
  // Reads the latest detail request only, so it has to be called before another action triggers a
  // load.
  std::string sent(const std::string& field) { return lastSentField(site(), "URL_SUFFIX_TOPIC_AND_REPLY", field); }
  std::size_t detailRequests() { return site().requestsTo("URL_SUFFIX_TOPIC_AND_REPLY").size(); }
  // The floor of the first reply shown.
  std::string firstFloor(const hv::HVTopicContentViewController& page) {
    // Skips the topic's own rows, which come first, and gives an empty string if no reply is
    // shown.
    for (std::size_t i = 0; i < page.rows().size(); ++i) {
      if (auto top = rowAs<hv::HVReplyTopModel>(page.rows(), i)) return top->position;
    }
    return "";
  }
  // Follows the order of a user: the bar becomes active, the number is typed, then the input is
  // finished. The text is passed on as typed, so refused input can go the same way as a valid
  // page.
  void jumpTo(hv::HVTopicContentViewController& page, const std::string& typed) {
    page.jumpPageBar()->WantGoPageBecomeActive();
    page.jumpPageBar()->wantGoPage()->setText(typed);
    page.jumpPageBar()->finishAction(1);
    settle();
  }
};

TEST_F(HVTopicPageLoadsTest, PagingOrderAndAuthorTravelWithEveryLoad) {
  logInDemoMember(site(), 4);
  const auto id = SiteTopicPage::seedLongTopic(site(), 45);
  auto* page = openTopic(id);
  ASSERT_TRUE(page);
  EXPECT_EQ(sent("page"), "1");
  EXPECT_EQ(firstFloor(*page), "2楼");
  // 45 replies at ten a page fill four pages and half of a fifth.
  EXPECT_EQ(page->jumpPageBar()->totlePageCount(), 5u) << "45 replies, ten a page";
  const auto firstPageRows = page->rows().size();

  page->pullRefreshViewDidTriggerLoadMore(*page->tableView());
  settle();
  EXPECT_EQ(sent("page"), "2");
  EXPECT_GT(page->rows().size(), firstPageRows) << "a pull-up appends the next page";
  // The first floor stays the same because the new rows went below the old ones, while a jump
  // changes it.
  EXPECT_EQ(firstFloor(*page), "2楼");

  jumpTo(*page, "03");
  EXPECT_EQ(sent("page"), "3") << "leading zeros read as the number";
  // Two pages hold 20 replies and the first reply is floor 2, so page 3 starts at floor 22.
  EXPECT_EQ(firstFloor(*page), "22楼") << "a jump replaces the rows";
  EXPECT_EQ(page->jumpPageBar()->currentPage(), 3u);

  page->pullRefreshViewDidTriggerRefresh(*page->tableView());
  settle();
  EXPECT_EQ(sent("page"), "3") << "a pull-down after a jump reloads the page jumped to";

  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_showDesc"));
  settle();
  EXPECT_EQ(sent("order"), "1") << "the order row's first tap loads newest first";
  // Changing the order keeps the page that was jumped to instead of going back to the first.
  EXPECT_EQ(sent("page"), "3");
  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_showAsc")) << "the row now offers the other order";
  settle();
  EXPECT_EQ(sent("order"), "0");

  // Only this author, from the author sheet of a reply's avatar.
  hv::HVTopicDetailFunctionHelper::showUsertTitleActionWithUid("3", "小红", false, false, page->tableView());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("HV_Topic_Details_showOne")));
  settle();
  EXPECT_EQ(sent("authorId"), "3");
  EXPECT_EQ(sent("order"), "0") << "the order stays";
  // The third argument decides what the sheet offers: false gave the entry for this author only,
  // true gives the one that shows everybody again.
  hv::HVTopicDetailFunctionHelper::showUsertTitleActionWithUid("3", "小红", true, false, page->tableView());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("HV_Topic_Details_showAll")));
  settle();
  // Showing everybody leaves the field out of the request altogether; it isn't sent empty or as
  // zero.
  EXPECT_EQ(sent("authorId"), "<absent>");
}

TEST_F(HVTopicPageLoadsTest, TheGoToPageBarRefusesPagesItCannotShow) {
  // 15 replies make two pages, and the page opens on the first, so 2 is the only number that the
  // bar would accept.
  const auto id = SiteTopicPage::seedLongTopic(site(), 15);
  auto* page = openTopic(id);
  ASSERT_TRUE(page);
  const auto before = detailRequests();
  // 0, 3 and -1 lie outside the pages, the number of twenty digits is too large for 64 bits, and
  // "2x" and " 2" aren't digits throughout. "1" is a valid page but already shown, so it gets a
  // message of its own.
  for (const std::string typed : {"", "0", "3", "-1", "abc", "99999999999999999999", "2x", " 2", "1"}) {
    // Each number starts with a new sink, so the count of one alert belongs to that number alone.
    alerts_ = std::make_unique<ui::testing::AlertSink>();
    jumpTo(*page, typed);
    ASSERT_EQ(alerts_->alerts().size(), 1u) << typed;
    const auto key = typed == "1" ? "HV_Topic_Cell_the_page" : "HV_Topic_Cell_page_number";
    EXPECT_EQ(alerts_->alerts().front().message, hv::HVLocalizedString(key)) << typed;
    EXPECT_EQ(page->jumpPageBar()->wantGoPage()->text(), "") << "a refused number is cleared";
    // The alert is answered before the next number is typed, so none stays up over the bar.
    alerts_->answer(0);
  }
  EXPECT_EQ(detailRequests(), before) << "nothing refused is loaded";
}

TEST_F(HVTopicPageLoadsTest, ANegativePageCountOffersNoPage) {
  hv::HVBottomJumpPageCell bar;
  // Read as a 32-bit unsigned number, -4 would become 4294967292 and nearly every page would be
  // accepted. The count has to become 0, so even page 2 is refused below.
  bar.setJumpPageWithPage(1, -4);
  EXPECT_EQ(bar.totlePageCount(), 0u);
  EXPECT_EQ(bar.pageLabel()->text(), hv::HVLocalizedFormat("HV_Topic_Cell_page_now", {"1", "0"}));
  bar.wantGoPage()->setText("2");
  bar.finishAction(1);
  ASSERT_EQ(alerts_->alerts().size(), 1u);
  EXPECT_EQ(alerts_->alerts().front().message, hv::HVLocalizedString("HV_Topic_Cell_page_number"));
}

TEST_F(HVTopicPageLoadsTest, ALaterLoadDropsTheStaleReplyAndAnEmptyGoodReplyEmptiesTheList) {
  const auto id = SiteTopicPage::seedLongTopic(site(), 25);
  auto* page = openTopic(id);
  ASSERT_TRUE(page);
  // A slow page 2 is overtaken by a jump to page 3: only page 3 shows.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.delay = std::chrono::milliseconds(300), .times = 1});
  // No events are settled between the pull and the jump, so the jump starts while the delayed
  // answer for page 2 is still awaited. With 25 replies page 3 begins at floor 22; had the late
  // answer been used, its rows would show as well or instead.
  page->pullRefreshViewDidTriggerLoadMore(*page->tableView());
  hv::HVTopicDetailFunctionHelper::doJumpPageWithPageId("3", page->tableView());
  settle();
  EXPECT_EQ(firstFloor(*page), "22楼");

  // A failed reply keeps the rows and toasts.
  const auto rows = page->rows().size();
  // rs 0 marks a failure, so the rows stay and the site's own text is shown. The reply after it
  // has rs 1 and an empty list, which is a valid answer and has to clear the rows.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"帖子不存在","alert":1}})", .times = 1});
  page->pullRefreshViewDidTriggerRefresh(*page->tableView());
  settle();
  EXPECT_EQ(page->rows().size(), rows);
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, "帖子不存在");

  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.body = R"({"rs":1,"list":[],"total_num":0})", .times = 1});
  page->pullRefreshViewDidTriggerRefresh(*page->tableView());
  settle();
  EXPECT_TRUE(page->rows().empty()) << "a good reload without rows empties the list";
}

TEST_F(HVTopicPageLoadsTest, ATopicOpenedWhileTheSiteIsDownFillsOnAPullOnceItIsBack) {
  const auto id = SiteTopicPage::seedLongTopic(site(), 5);
  // No number of times is given here, and the same failure has to meet the opening load and both
  // pulls until the injections are cleared.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.dropConnection = true});
  auto* page = openTopic(id);
  ASSERT_TRUE(page);
  // The header takes this long to close, so its state and the list's inset are read only
  // afterwards.
  settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
  EXPECT_TRUE(page->rows().empty());
  EXPECT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(page->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal) << "the header closed";
  EXPECT_EQ(page->tableView()->contentInset().top, 0);

  // A second failed pull shows that the first one left the header ready to be pulled again.
  for (int pull = 0; pull < 2; ++pull) {
    ui::testing::drag(page->view()->rootView(), {160, 150}, {160, 450}, 10, 0.2);
    settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
    EXPECT_EQ(page->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal) << "pull " << pull;
    EXPECT_EQ(page->tableView()->contentInset().top, 0) << "pull " << pull;
  }
  site().clearInjections();
  ui::testing::drag(page->view()->rootView(), {160, 150}, {160, 450}, 10, 0.2);
  settle();
  EXPECT_FALSE(page->rows().empty()) << "a pull after the site came back fills the page";
  EXPECT_EQ(page->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal);
}

// Opened while the site is stopped, the page keeps the failure's word where its rows would be, and a pull or a tap
// on the word brings the page once the site answers again; the pull header springs back after every load.
TEST_F(HVTopicPageLoadsTest, ATopicOpenedWhileTheSiteIsStoppedSaysWhyUntilAPullOrATapBringsIt) {
  const auto id = SiteTopicPage::seedLongTopic(site(), 5);
  // The site has to come back on the same port, because the app keeps using the address it had
  // before the stop.
  const int port = site().port();
  const std::string word = hv::HVLocalizedString("request_error_normal");
  // Closed means three things together: the header is in its normal state, the list has no inset
  // left at the top, and it isn't scrolled above its first row.
  const auto expectHeaderClosed = [](hv::HVTopicContentViewController& page, const char* when) {
    auto& list = *page.tableView();
    EXPECT_EQ(list.refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal) << when;
    EXPECT_EQ(list.contentInset().top, 0) << when;
    EXPECT_GE(list.contentOffset().y, 0) << when << ": the list stands under its header";
  };
  const auto pull = [this](hv::HVTopicContentViewController& page) {
    ui::testing::drag(page.view()->rootView(), {160, 150}, {160, 450}, 10, 0.2);
    settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
  };
  // Both ways of recovering start from the same stopped site and a newly opened page, so neither
  // profits from the other's load.
  for (const bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "a tap on the word" : "a pull");
    site().stop();
    auto* page = openTopic(id);
    ASSERT_TRUE(page);
    settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
    EXPECT_TRUE(page->rows().empty());
    EXPECT_TRUE(ui::testing::isVisible(ui::testing::findViewWithText(page->view(), word))) << "after its toast";
    expectHeaderClosed(*page, "after the failed open");
    pull(*page);
    // The word is looked up again after the failed pull, because the tap below needs the view that
    // is on screen now.
    auto* shown = ui::testing::findViewWithText(page->view(), word);
    ASSERT_TRUE(ui::testing::isVisible(shown));
    expectHeaderClosed(*page, "after a failed pull");

    site().start(port);
    if (tap) {
      ui::testing::tap(shown);
      settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
    } else {
      pull(*page);
    }
    EXPECT_FALSE(page->rows().empty()) << "the page came";
    // Once rows have arrived the word must be gone, or it would lie over them.
    EXPECT_EQ(ui::testing::findViewWithText(page->view(), word), nullptr);
    EXPECT_TRUE(ui::testing::isVisible(page->bottomBar())) << "with its reply bar";
    expectHeaderClosed(*page, "after the load");
    // Popping the page lets the next round open its own one over the root.
    nav_->popViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
}

TEST_F(HVTopicPageLoadsTest, ACommandFromAnotherTopicPageNeverMovesThisOne) {
  const auto id = SiteTopicPage::seedLongTopic(site(), 25);
  auto* below = openTopic(id);
  ASSERT_TRUE(below);
  auto* above = openTopic(id);
  ASSERT_TRUE(above);
  ASSERT_NE(above, below);
  const auto before = detailRequests();
  // The table view handed over tells which page the command is for. Both pages show the same
  // topic, so the topic's id couldn't tell them apart.
  hv::HVTopicDetailFunctionHelper::doJumpPageWithPageId("2", above->tableView());
  settle();
  // Two more requests here would mean that the covered page had answered the command too.
  EXPECT_EQ(detailRequests(), before + 1) << "one page loads";
  EXPECT_EQ(above->jumpPageBar()->currentPage(), 2u);
  EXPECT_EQ(below->jumpPageBar()->currentPage(), 1u);
  // A command with no page's mark reaches no page.
  hv::HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("JumpPage", {{"page", "3"}});
  // The posted command names a page number but no table view, so the request count has to stay
  // where it was.
  settle();
  EXPECT_EQ(detailRequests(), before + 1);
}

}  // namespace
}  // namespace hvtest
