// The board list against the local site: categories, one and two boards a row, looks, taps and failures.
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "framework/HVPublicViewController.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "topics/TopicsScreenTest.h"
#include "topics/boards/HVBoardListComponentView.h"

namespace {

using hv::HVBoardListComponentView;

// Opens the board list in a given style and width against the local site, then checks its
// sections, row heights, taps and a refresh that fails. openBoards waits for the first load and
// returns the view, which the tests drive directly. A row may hold one board or a pair, so the
// checks take rows apart with std::get and std::get_if, and a heights check has to know which kind
// its section holds.
class HVBoardListComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // An empty boardId leaves forumId alone and the request then carries no fid, while "5" is sent
  // as fid 5. The sub-list style is "card" even when the list is "flat", so a board's page shows
  // which of the two it took.
  HVBoardListComponentView* openBoards(const std::string& style, double W, const std::string& boardId = "") {
    auto* view = dynamic_cast<HVBoardListComponentView*>(open("forumlist", style, W, [&](auto& p) {
      if (!boardId.empty()) p.forumId = boardId;
      p.subListStyle = "card";
    }));
    settle();
    return view;
  }
};

TEST_F(HVBoardListComponentViewTest, TheForumTabListsTheSitesCategoriesInEitherLook) {
  auto* boards = openBoards("flat", 320);
  ASSERT_TRUE(boards);
  ASSERT_EQ(boards->sections().size(), 3u);
  EXPECT_EQ(boards->sections()[0].categoryName, "社区生活");
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_BOARDLIST").back(), "fid"), "<absent>");
  auto* table = boards->tableView();
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 30);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 68);
  // Three boards fill the rows as 1 and 2, then 3 and a blank, so the half-empty pair is at index
  // 1. std::get throws if that row is not a pair, which fails the test.
  ASSERT_EQ(boards->sections()[1].boardListArr.size(), 2u) << "three boards two a row";
  const auto& pair = std::get<hv::HVBoardListTwoTableItem>(boards->sections()[1].boardListArr[1]);
  EXPECT_TRUE(pair.rightItem.boardTitle.empty()) << "an odd pair's right half is blank";
  // Brought into view first, so the table has a live cell to give for the row.
  table->scrollToRowAtIndexPath({1, 1}, ui::TableViewScrollPosition::Top, false);
  ui::testing::pumpEvents();
  auto* cell = dynamic_cast<hv::HVBoardListTwoTableViewCell*>(table->cellForRowAtIndexPath({1, 1}));
  ASSERT_TRUE(cell);
  cell->rightClickUp();
  ui::testing::pumpEvents();
  // The root and the list itself; a third controller would mean the blank half had opened
  // something.
  EXPECT_EQ(nav_->viewControllers().size(), 2u) << "the blank half does nothing";
  nav_->popToRootViewControllerAnimated(false);
  ui::testing::pumpEvents();

  auto* cards = openBoards("card", 414);
  ASSERT_TRUE(cards);
  // The look changes the header from 30 to 37 and makes the pair rows of section 1 60 high, while
  // the single rows of section 0 stay at 68.
  EXPECT_EQ(cards->tableView()->rectForHeaderInSection(0).height(), 37);
  EXPECT_EQ(cards->tableView()->rectForRowAtIndexPath({1, 0}).height(), 60);
  EXPECT_EQ(cards->tableView()->rectForRowAtIndexPath({0, 0}).height(), 68);
}

TEST_F(HVBoardListComponentViewTest, ABoardOpensItsPageAndARedirectBoardTheBrowser) {
  auto* boards = openBoards("flat", 375);
  ASSERT_TRUE(boards);
  const auto& first = std::get<hv::HVBoardListTableItem>(boards->sections()[0].boardListArr[0]);
  boards->buttonClickGotoTopicListWithBoardListTableItem(first);
  ui::testing::pumpEvents();
  auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_TRUE(page);
  const auto& model = page->publicModel()->model;
  EXPECT_EQ(model->type, "topiclist");
  EXPECT_EQ(model->extParams->forumId, first.boardId);
  EXPECT_EQ(model->style, "card") << "the board page takes the list's sub-list style";
  nav_->popToRootViewControllerAnimated(false);
  ui::testing::pumpEvents();

  // Filled with the last single board that has a redirect address; pair rows are passed over. It
  // stays empty if there is none, which the assert after the loop catches.
  hv::HVBoardListTableItem redirect;
  for (const auto& section : boards->sections())
    for (const auto& row : section.boardListArr)
      if (const auto* one = std::get_if<hv::HVBoardListTableItem>(&row); one && !one->forumRedirect.empty())
        redirect = *one;
  ASSERT_FALSE(redirect.forumRedirect.empty());
  hv::openBoard(redirect, boards);
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, redirect.forumRedirect);
}

TEST_F(HVBoardListComponentViewTest, AFailedRefreshToastsAndKeepsTheBoards) {
  auto* boards = openBoards("flat", 375, "5");
  ASSERT_TRUE(boards);
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_BOARDLIST").back(), "fid"), "5");
  const auto shown = boards->sections().size();
  // Set up after the first load and for one request only, so just the refresh fails and there are
  // boards on screen to keep.
  site().inject("URL_SUFFIX_BOARDLIST", {.dropConnection = true, .times = 1});
  boards->tableView()->onRefresh();
  settle();
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("request_error_normal"));
  EXPECT_EQ(boards->sections().size(), shown);
}

}  // namespace
