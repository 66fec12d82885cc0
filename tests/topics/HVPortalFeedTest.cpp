// The portal module of 45 items against the local site: pages to the end in a list and a wall, and its items as
// big-photo cards.
#include <gtest/gtest.h>

#include "platform/testing/Testing.h"
#include "topics/TopicsScreenTest.h"
#include "topics/portal/HVPortalsListComponentView.h"
#include "topics/rows/HVTopicListBigPhotoCell.h"
#include "topics/wall/HVTopicPhotoListComponentView.h"
#include "widgets/LoadMoreTableFooterView.h"

namespace {

using hv::HVPortalsListComponentView;
namespace kit = ui::testing;

class HVPortalFeedTest : public hvtest::TopicsScreenTest {
 protected:
  // Opens portal module 4 in the given style and width and waits for its first page.
  HVPortalsListComponentView* openFeed(const std::string& style, double W) {
    auto* view =
        dynamic_cast<HVPortalsListComponentView*>(open("newslist", style, W, [](auto& p) { p.newsModuleId = "4"; }));
    settle();
    return view;
  }
  // Counts only the rows that hold a topic. The list also has a row for the featured pictures, so
  // its plain size would not match the number of items loaded.
  static int items(const HVPortalsListComponentView& list) {
    int n = 0;
    for (const auto& row : list.rows()) n += std::holds_alternative<std::shared_ptr<hv::HVTopicModel>>(row);
    return n;
  }
};

TEST_F(HVPortalFeedTest, PagesRunToTheEnd) {
  auto* list = openFeed("flat", 320);
  ASSERT_TRUE(list);
  EXPECT_EQ(items(*list), 20);
  // The first page gave 20 items; the next load brings 20 more and the last one only 5.
  for (const int expected : {40, 45}) {
    list->loadDeteWithString(hv::HVListLoadMode::LoadMore);
    settle();
    EXPECT_EQ(items(*list), expected);
  }
  EXPECT_EQ(list->tableView()->loadMoreView()->state(), hv::LoadMoreTableFooterView::Finished);
}

TEST_F(HVPortalFeedTest, AWallOfTheModuleEndsAndThenAsksNothing) {
  auto* wall = dynamic_cast<hv::HVTopicPhotoListComponentView*>(
      open("newslist", "image2", 320, [](auto& p) { p.newsModuleId = "4"; }));
  settle();
  ASSERT_TRUE(wall);
  // Each round checks the wall first and then asks for the next page: 20 cards before page 2, 40
  // before page 3. The 45 after the loop are therefore the result of the second round.
  for (const std::size_t expected : {20u, 40u}) {
    EXPECT_EQ(wall->cards().size(), expected);
    wall->loadDateWithString(hv::HVListLoadMode::LoadMore);
    settle();
  }
  EXPECT_EQ(wall->cards().size(), 45u);
  EXPECT_EQ(wall->waterFallView()->loadMoreView()->state(), hv::LoadMoreTableFooterView::Finished);
  // One more pull after the end. The card count alone could hide a useless request with an empty
  // reply, so the number of requests is checked as well and must still be 3.
  wall->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(wall->cards().size(), 45u);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_HOLVAN_PORTALS_LIST").size(), 3u) << "pages 1 to 3, nothing after";
}

TEST_F(HVPortalFeedTest, BigPhotoCardsHideTheLikeOfArticles) {
  auto* list = openFeed("imageBig", 320);
  ASSERT_TRUE(list);
  ASSERT_TRUE(std::holds_alternative<std::vector<hv::HVPicListMode>>(list->rows()[0]));
  // The row of pictures stays in the data but takes no height, so item rows start at index 1 in
  // every style.
  EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), 0) << "no slide show in this style";
  int topics = 0, articles = 0;
  // Starts after the picture row and stops as soon as one topic and one article have been checked.
  for (int i = 1; i < static_cast<int>(list->rows().size()) && (topics == 0 || articles == 0); ++i) {
    const auto* item = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&list->rows()[static_cast<std::size_t>(i)]);
    // Rows of another kind are passed over.
    if (!item) continue;
    // A cell can be asked for only when its row is on screen, so the row is scrolled to the top
    // and the layout is given time to run.
    list->tableView()->scrollToRowAtIndexPath({0, i}, ui::TableViewScrollPosition::Top, false);
    kit::pumpEvents();
    auto* cell = dynamic_cast<hv::HVTopicListBigPhotoCell*>(list->tableView()->cellForRowAtIndexPath({0, i}));
    ASSERT_TRUE(cell) << i;
    // The height is worked out by a static function before a cell exists, so it has to agree with
    // what the laid out cell measures.
    EXPECT_DOUBLE_EQ(cell->h(), hv::HVTopicListBigPhotoCell::getBigPhotoCellHightWithItem(**item, nullptr));
    const bool topic = (*item)->sourceType == "topic";
    EXPECT_EQ(cell->supportBtn()->isHidden(), !topic);
    // When the like button is hidden, the reply button moves 60 to the left, from 74 to 14, and
    // fills the gap.
    EXPECT_DOUBLE_EQ(cell->replyBtn()->x(), topic ? 74 : 14);
    (topic ? topics : articles)++;
  }
  // Both kinds must have turned up; otherwise the loop could end without checking one of them and
  // still pass.
  EXPECT_GT(topics, 0);
  EXPECT_GT(articles, 0);
}

}  // namespace
