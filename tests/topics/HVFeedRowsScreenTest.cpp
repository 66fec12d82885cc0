// A board's topics in the feed styles against the local site: the row class and height each style gives, and the
// taps of a feed row (pictures, avatar, board link).
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsScreenTest.h"
#include "topics/rows/HVSudokuView.h"
#include "topics/rows/HVTopicListNetEaseCell.h"
#include "topics/rows/HVTopicListPostBarCell.h"
#include "topics/rows/HVTopicListWechatCell.h"

namespace {

using hv::HVTopicListComponentView;
using hv::HVTopicModel;
namespace kit = ui::testing;

// Opens board 2's topics in one of the feed styles against the local site and checks the live
// cells: their class, their height and where a tap leads. openBoard waits for the topics,
// topicRows finds the rows that hold one, and topicAt returns the list's own topic, so a change to
// it shows after a reload. The preview and member screens are recorded: a preview is read from the
// presented controller, a member page from the top of the stack.
class HVFeedRowsScreenTest : public hvtest::TopicsScreenTest {
 protected:
  void SetUp() override {
    TopicsScreenTest::SetUp();
    recordRoute<hv::route::ImagePreview>("HVImagePreviewViewController");
    recordRoute<hv::route::UserCent>("HVUserCentViewController");
  }
  HVTopicListComponentView* openBoard(const std::string& style, double W) {
    auto* view = dynamic_cast<HVTopicListComponentView*>(open("topiclistSimple", style, W, [](auto& p) {
      p.forumId = "2";
      p.orderby = "all";
    }));
    settle();
    return view;
  }
  // A list may also hold rows that are not topics, such as the board header in the "tieba" style,
  // so a topic's place is looked up, not assumed. The indexes returned serve as table rows in
  // section 0 too.
  static std::vector<int> topicRows(const HVTopicListComponentView& list) {
    std::vector<int> at;
    for (std::size_t i = 0; i < list.rows().size(); ++i)
      if (std::holds_alternative<std::shared_ptr<HVTopicModel>>(list.rows()[i])) at.push_back(static_cast<int>(i));
    return at;
  }
  static HVTopicModel& topicAt(HVTopicListComponentView& list, int row) {
    // std::get throws on a row of another kind, so pass only indexes that came from topicRows.
    return *std::get<std::shared_ptr<HVTopicModel>>(list.rows()[static_cast<std::size_t>(row)]);
  }
};

TEST_F(HVFeedRowsScreenTest, EachFeedStyleShowsTheBoardsTopicsAtItsRowHeights) {
  for (const double W : {320.0, 414.0}) {
    for (const std::string style : {"imageSudoku", "tieba", "neteaseNews"}) {
      SCOPED_TRACE(style + " at " + std::to_string(W));
      // Cleared for each round, so the last topic list request can only be this style's and not
      // one left from the round before.
      site().clearRequests();
      auto* list = openBoard(style, W);
      ASSERT_TRUE(list);
      const auto rows = topicRows(*list);
      ASSERT_EQ(rows.size(), 20u);
      const auto sent = site().requestsTo("URL_SUFFIX_TOPICLIST");
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(hvtest::sentField(sent.back(), "isImageList"), style == "neteaseNews" ? "<absent>" : "1");
      if (style == "tieba") {
        EXPECT_TRUE(std::holds_alternative<std::shared_ptr<hv::HVTopTopicListForumInfo>>(list->rows().front()))
            << "the board header comes first";
      }
      const auto* model = list->element()->model.get();
      // A sample that reaches the sixth topic, which the check for exactly 20 rows above makes
      // safe to index.
      for (int i : {rows[0], rows[1], rows[2], rows[5]}) {
        auto& topic = topicAt(*list, i);
        list->tableView()->scrollToRowAtIndexPath({0, i}, ui::TableViewScrollPosition::Top, false);
        kit::pumpEvents();
        // The table's reserved height is held against two others: the cell's own, and what the
        // style's height function gives for the same topic and model. If they drifted apart, rows
        // would be cut off or leave gaps.
        const double height = list->tableView()->rectForRowAtIndexPath({0, i}).height();
        auto* cell = list->tableView()->cellForRowAtIndexPath({0, i});
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->h(), height) << "the row draws what the list reserved";
        if (style == "imageSudoku") {
          EXPECT_TRUE(dynamic_cast<hv::HVTopicListWechatCell*>(cell));
          EXPECT_DOUBLE_EQ(height, hv::HVTopicListWechatCell::getWeChatCellHightWithItem(topic, model));
          EXPECT_GT(topic.cellHight, 0) << "kept on the topic";
        } else if (style == "tieba") {
          EXPECT_TRUE(dynamic_cast<hv::HVTopicListPostBarCell*>(cell));
          EXPECT_DOUBLE_EQ(height, hv::HVTopicListPostBarCell::getPostBarCellHightWithItem(topic, model));
        } else {
          EXPECT_TRUE(dynamic_cast<hv::HVTopicListNetEaseCell*>(cell));
          EXPECT_DOUBLE_EQ(height, W == 320 ? 85 : 90);
        }
      }
      // The next round opens its own list on the root, so `list` and its cells must not be used
      // beyond this point.
      nav_->popToRootViewControllerAnimated(false);
      kit::pumpEvents();
    }
  }
}

TEST_F(HVFeedRowsScreenTest, AGridTileOpensThePreviewOfEveryPictureAtItsIndex) {
  auto* list = openBoard("imageSudoku", 375);
  ASSERT_TRUE(list);
  // Ends up as the last topic with four or more pictures, as the loop does not stop at the first;
  // -1 means there was none.
  int row = -1;
  for (int i : topicRows(*list))
    if (topicAt(*list, i).imageList.size() >= 4) row = i;
  ASSERT_GE(row, 0) << "the board has topics with several pictures";
  const auto pictures = topicAt(*list, row).imageList;
  list->tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, false);
  kit::pumpEvents();
  auto* cell = dynamic_cast<hv::HVTopicListWechatCell*>(list->tableView()->cellForRowAtIndexPath({0, row}));
  ASSERT_TRUE(cell && cell->sudokuView());
  EXPECT_EQ(cell->sudokuView()->imageList(), pictures);
  const auto tiles = kit::findViews<ui::Button>(cell->sudokuView());
  ASSERT_EQ(tiles.size(), pictures.size());
  // Holds for exactly four pictures, where the third tile begins the second row. With five or more
  // it is still in the first row.
  if (pictures.size() == 4) {
    EXPECT_EQ(tiles[2]->y(), tiles[1]->frame().maxY() + 5) << "two by two";
  }
  kit::tap(tiles[2]);
  kit::pumpEvents();
  ui::testing::advanceTime(1);
  auto* presented = dynamic_cast<hvtest::RecordedRoute*>(nav_->presentedViewController());
  ASSERT_TRUE(presented) << "the preview is presented over the stack";
  const auto* preview = std::any_cast<hv::route::ImagePreview>(&presented->args);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->currentPosition, 2);
  EXPECT_EQ(preview->urls, pictures) << "the items themselves, not their small forms";
  nav_->dismissViewControllerAnimated(false);
  kit::pumpEvents();
}

// Finds the avatar by its place in the row alone, a 34 pt square at (10, 20), and gives null if no
// button has that frame. Moving the avatar in the layout means changing it here too.
ui::Button* avatarOf(ui::View* cell) {
  for (auto* button : kit::findViews<ui::Button>(cell))
    if (button->frame() == ui::Rect{10, 20, 34, 34}) return button;
  return nullptr;
}

TEST_F(HVFeedRowsScreenTest, AnAvatarOpensItsMemberAndAVisitorsSaysSo) {
  hvtest::logInDemoMember(site(), 1);
  auto* list = openBoard("tieba", 375);
  ASSERT_TRUE(list);
  const int row = topicRows(*list).front();
  auto* cell = list->tableView()->cellForRowAtIndexPath({0, row});
  ASSERT_TRUE(cell);
  const auto uid = topicAt(*list, row).userId;
  auto* avatar = avatarOf(cell);
  ASSERT_TRUE(avatar);
  kit::tap(avatar);
  kit::pumpEvents();
  const auto* route = topRoute<hv::route::UserCent>();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->userId, uid);
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();

  // Makes the same topic a visitor's. The kept height is cleared so that the row is measured
  // again, and the cell is looked up anew because the reload may have replaced it.
  topicAt(*list, row).userId = "0";
  topicAt(*list, row).cellHight = 0;
  list->tableView()->reloadData();
  cell = list->tableView()->cellForRowAtIndexPath({0, row});
  kit::tap(avatarOf(cell));
  kit::pumpEvents();
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("HV_TopicList_Cell_noName"));
  // Null because no member page is on top: the toast came in its place.
  EXPECT_EQ(topRoute<hv::route::UserCent>(), nullptr);
}

}  // namespace
