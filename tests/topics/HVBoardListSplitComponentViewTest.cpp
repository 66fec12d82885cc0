// The split board list against the local site: the followed pane first, category tabs, following and
// unfollowing in both panes, the login gate, login and logout, and the load-failed cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/TopicsScreenTest.h"
#include "topics/boards/HVBoardListSplitCell.h"
#include "topics/boards/HVBoardListSplitComponentView.h"

namespace {

using hv::HVBoardListSplitComponentView;

// Drives the split list, where the tabs on the left choose what the right side shows: the pane of
// followed boards, or one category's boards in a plain table. Both sides show whether a board is
// followed, so the tests change it on one side, check the request that went out, and read the
// result on the other through followedIds and rightCell. For a login or logout the user data is
// changed first and the notification posted after it, as the notification is what makes the list
// load again.
class HVBoardListSplitComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // The list loads here, so a test that wants a member's follows logs the member in before calling
  // it.
  HVBoardListSplitComponentView* openSplit(double W = 320) {
    auto* view = dynamic_cast<HVBoardListSplitComponentView*>(open("forumlist", "boardSplit", W));
    settle();
    return view;
  }

  // Reads only the sections marked as the member's own, so the recommended boards in the same pane
  // do not count. A board without an id adds an empty text, which still shows up in a comparison.
  // The order is the pane's order.
  static std::vector<std::string> followedIds(const HVBoardListSplitComponentView& split) {
    std::vector<std::string> ids;
    for (const auto& section : split.attentionTableView()->sections())
      if (section.isMyAttention)
        for (const auto& board : section.boardListArr) ids.push_back(board.boardId.value_or(""));
    return ids;
  }

  // Scrolls the row into view so that a cell exists for it; null if there is none or it is of
  // another class. Fetch the cell again after a change, since a reload may give the row a
  // different one.
  static hv::HVBoardListSplitCell* rightCell(ui::TableView& table, int row) {
    table.scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, false);
    ui::testing::pumpEvents();
    return dynamic_cast<hv::HVBoardListSplitCell*>(table.cellForRowAtIndexPath({0, row}));
  }
};

TEST_F(HVBoardListSplitComponentViewTest, StartsOnTheFollowedPaneThenListsACategoryOneBoardARow) {
  hvtest::logInDemoMember(site(), 2);
  auto* split = openSplit(320);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->indicatorView()->indicatorType(), hv::HVIndicatorView::Hidden);
  EXPECT_EQ(split->sectionIndex(), HVBoardListSplitComponentView::kFollowedTab);
  EXPECT_FALSE(split->attentionTableView()->isHidden());
  EXPECT_EQ(split->rightTableView()->numberOfRowsInSection(0), 0) << "the pane covers the empty right list";
  EXPECT_EQ(split->leftTableView()->w(), 84);
  EXPECT_EQ(split->headerLabel()->font().pointSize(), 16);
  EXPECT_EQ(followedIds(*split), (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_BOARDLIST").back(), "type"), "rec");
  auto* pane = split->attentionTableView()->tableView();
  // The followed boards come first under a header of no height, the recommended ones second under
  // a header of 32. The title cell found in the pane therefore belongs to the second section.
  ASSERT_EQ(pane->numberOfSections(), 2);
  EXPECT_EQ(pane->rectForHeaderInSection(0).height(), 0);
  EXPECT_EQ(pane->rectForHeaderInSection(1).height(), 32);
  auto* header = ui::testing::findView<hv::HVBoardListSplitTitleCell>(pane);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->titleLabel()->text(), hv::HVLocalizedString("board_list_split_attention"));
  EXPECT_NE(header->titleLabel()->text(), split->headerLabel()->text())
      << "over the recommended boards, not the followed";
  // Two boards are followed, so row 0 is an ordinary row of 58 and row 1, the last, is 58 + 10 =
  // 68.
  EXPECT_EQ(pane->rectForRowAtIndexPath({0, 0}).height(), 58);
  EXPECT_EQ(pane->rectForRowAtIndexPath({0, 1}).height(), 68) << "a section's last board is 10 pt taller";

  split->buttonClickTopicListCategoryWithIndex(1);
  ui::testing::pumpEvents();
  EXPECT_TRUE(split->attentionTableView()->isHidden());
  EXPECT_FALSE(split->rightTableView()->isHidden());
  EXPECT_EQ(split->headerLabel()->font().pointSize(), 14);
  EXPECT_EQ(split->rightTableView()->numberOfRowsInSection(0), 3) << "a two-a-row category, one board a row here";
  // The tabs in the left table line up with the category indexes, so category 1 is row 1.
  auto* tab = dynamic_cast<hv::HVBoardListSplitLeftCell*>(split->leftTableView()->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(tab);
  EXPECT_TRUE(tab->joinsRightArea());
  auto* cell = rightCell(*split->rightTableView(), 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->item().boardTitle, "编程");
  // The follow mark has to come through in a category as well, not only in the followed pane.
  EXPECT_TRUE(cell->followButton()->isSelected());

  // Board icons may still be arriving; only calls to the site count.
  const auto calls = [&] {
    const auto all = site().requests();
    return std::count_if(all.begin(), all.end(), [](const auto& r) { return !r.route.empty(); });
  };
  // Counted after the first switch to this tab, so a difference can only come from choosing it a
  // second time.
  const auto sent = calls();
  split->buttonClickTopicListCategoryWithIndex(1);
  ui::testing::pumpEvents();
  EXPECT_EQ(calls(), sent) << "the chosen tab again does nothing";
}

// Member 2 starts with boards 3 and 5, follows board 2 from the category table and drops it again
// from the followed pane. Each change is checked in the request, in the toast and on both sides,
// and the list ends as it began.
TEST_F(HVBoardListSplitComponentViewTest, AFollowSendsTheBoardAndBothPanesShowIt) {
  hvtest::logInDemoMember(site(), 2);
  auto* split = openSplit(414);
  ASSERT_TRUE(split);
  split->buttonClickTopicListCategoryWithIndex(0);
  ui::testing::pumpEvents();
  auto* cell = rightCell(*split->rightTableView(), 0);
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->item().boardId, "2");
  ASSERT_FALSE(cell->followButton()->isSelected());
  // Sent as the button's own event, so the link from the button to the follow is tested along with
  // the follow.
  cell->followButton()->sendActionsForControlEvents(ui::TouchUpInside);
  settle();
  const auto follows = site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE");
  ASSERT_EQ(follows.size(), 1u);
  EXPECT_EQ(hvtest::sentField(follows[0], "id"), "2");
  EXPECT_EQ(hvtest::sentField(follows[0], "idType"), "fid");
  EXPECT_EQ(hvtest::sentField(follows[0], "action"), "favorite");
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("board_list_split_add_ok"));
  EXPECT_TRUE(rightCell(*split->rightTableView(), 0)->followButton()->isSelected());
  // The order matters here: the new board 2 stands first, which is why index 0 below picks the
  // board just followed.
  EXPECT_EQ(followedIds(*split), (std::vector<std::string>{"2", "3", "5"}));

  // Unfollowed in the pane, the category row follows suit.
  const auto& followed = split->attentionTableView()->sections()[0].boardListArr[0];
  split->attentionTableView()->buttonClickChangeAttentionWithBoardListItem(followed);
  settle();
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE").back(), "action"), "delfavorite");
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("board_list_split_delete_ok"));
  EXPECT_FALSE(rightCell(*split->rightTableView(), 0)->followButton()->isSelected());
  EXPECT_EQ(followedIds(*split), (std::vector<std::string>{"3", "5"}));
}

TEST_F(HVBoardListSplitComponentViewTest, LoggedOutAFollowOpensLoginAndLoginAndLogoutReload) {
  hvtest::logInDemoMember(site(), 2);
  auto* split = openSplit();
  ASSERT_TRUE(split);
  ASSERT_EQ(followedIds(*split).size(), 2u);

  // The member is cleared before the notification goes out, so the reload it starts finds nobody
  // logged in.
  hv::HVUserData::sharedInstance().resetForTesting();
  hv::HVNotificationCenter::postHVUserLoginOutNotification();
  settle();
  EXPECT_TRUE(followedIds(*split).empty()) << "another member's follows are not shown after logout";
  split->buttonClickTopicListCategoryWithIndex(1);
  ui::testing::pumpEvents();
  auto* cell = rightCell(*split->rightTableView(), 0);
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->followButton()->isSelected());
  cell->followButton()->sendActionsForControlEvents(ui::TouchUpInside);
  settle();
  // The tap must stop at the login page; a follow sent without a member would show up here.
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE").empty());
  auto* login = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->publicModel()->model->type, "login");
  // Index 0 is the root and index 1 the split list's page. Popping back only that far keeps
  // `split` alive for the second half of the test.
  nav_->popToViewController(nav_->viewControllers()[1].get(), false);
  hv::HVUserData::sharedInstance().setIsLoginNow(false);

  // Member 3 follows board 3 alone, so the list of member 2, which was 3 and 5, could not pass for
  // a fresh one.
  hvtest::logInDemoMember(site(), 3);
  hv::HVNotificationCenter::postHVUserLoginNotification();
  settle();
  EXPECT_EQ(followedIds(*split), (std::vector<std::string>{"3"}));
  EXPECT_FALSE(rightCell(*split->rightTableView(), 0)->followButton()->isSelected());
}

TEST_F(HVBoardListSplitComponentViewTest, AFailedLoadShowsTheCoverAndRetryReloads) {
  // Set before the list opens so that its very first load fails; up to three requests are dropped.
  // The rest are cleared before the retry, or the reload could fail too.
  site().inject("URL_SUFFIX_BOARDLIST", {.dropConnection = true, .times = 3});
  auto* split = openSplit();
  ASSERT_TRUE(split);
  EXPECT_EQ(split->indicatorView()->indicatorType(), hv::HVIndicatorView::Failed);
  EXPECT_FALSE(split->indicatorView()->isHidden());
  site().clearInjections();
  split->indicatorView()->retryButton()->sendActionsForControlEvents(ui::TouchUpInside);
  // Checked before settle(), which would let the request finish and hide the cover again.
  EXPECT_EQ(split->indicatorView()->indicatorType(), hv::HVIndicatorView::Loading);
  settle();
  EXPECT_EQ(split->indicatorView()->indicatorType(), hv::HVIndicatorView::Hidden);
  EXPECT_EQ(split->leftTableView()->numberOfRowsInSection(0), 3);
}

}  // namespace
