// What a topic list shows survives what happens around it: where it stands through a silent reload and a topic
// opened and closed; a picture that never comes leaves the row's placeholder (flat) or grey (card).
#include <gtest/gtest.h>

#include "platform/ImageView.h"
#include "platform/testing/Testing.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsScreenTest.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "topics/rows/HVTopicListTableViewCell.h"

namespace {

using hv::HVTopicListComponentView;

class HVListKeepsItsPlaceTest : public hvtest::TopicsScreenTest {
 protected:
  // Opens board 2 as a simple topic list, 320 wide, and waits for its first load. The result is
  // null when the screen is built from another view class, so callers assert it before use.
  HVTopicListComponentView* openBoard(const std::string& style) {
    auto* view = dynamic_cast<HVTopicListComponentView*>(open("topiclistSimple", style, 320, [](auto& p) {
      p.forumId = "2";
      p.orderby = "all";
      p.listTitleLength = 40;
      p.listSummaryLength = 40;
      p.listImagePosition = 2;
    }));
    settle();
    return view;
  }
  // The row's thumbnail: the only image view of the row that is not drawn from the app's pictures.
  template <class Cell>
  static ui::ImageView* thumbnail(HVTopicListComponentView& list) {
    // Gives null both when the list shows no cell of the asked type and when no image view
    // matches, so a failed assertion on the result can mean either.
    auto* cell = ui::testing::findView<Cell>(list.tableView());
    if (!cell) return nullptr;
    // The match is by exact width: a visible image view 76 wide is taken as the thumbnail. A
    // change to the row's picture size breaks this lookup before it breaks the checks that use it.
    for (auto* image : ui::testing::findViews<ui::ImageView>(cell))
      if (!image->isHidden() && image->frame().width() == 76) return image;
    return nullptr;
  }
};

TEST_F(HVListKeepsItsPlaceTest, TheOffsetSurvivesASilentReloadAndATopicOpenedAndClosed) {
  auto* list = openBoard("flat");
  ASSERT_TRUE(list);
  ASSERT_GE(list->rows().size(), 20u);
  // 600 is well below the top, so a list that jumps back to its start on reload cannot pass by
  // chance.
  list->tableView()->setContentOffset({0, 600}, false);
  // The count is taken before the refresh, because the screen has already sent requests of its own
  // while opening.
  const auto asked = site().requestsTo("URL_SUFFIX_TOPICLIST").size();
  list->tableView()->onRefreshWithRefreshViewState(false);
  settle();
  // Without this check the offset test would also pass when no reload took place at all.
  ASSERT_GT(site().requestsTo("URL_SUFFIX_TOPICLIST").size(), asked) << "page 1 was asked again";
  EXPECT_EQ(list->tableView()->contentOffset().y, 600);

  // The point is in content coordinates: y 700 is 100 below the offset of 600, so the topic opened
  // is one in view and not one scrolled away.
  const auto path = list->tableView()->indexPathForRowAtPoint({10, 700});
  ASSERT_TRUE(path);
  // The selection handler is called directly; the route name checked after it proves that a topic
  // really covered the list before it is popped.
  list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), *path);
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVTopicContentViewController");
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();
  // Waits once more after the return, so that a load started by the list's reappearing would have
  // finished before the offset is read.
  settle();
  EXPECT_EQ(list->tableView()->contentOffset().y, 600);
}

TEST_F(HVListKeepsItsPlaceTest, APictureThatNeverComesLeavesThePlaceholderOrGrey) {
  const std::string missing = site().baseUrl() + "/no/such/picture.jpg";
  // One topic whose picture address does not exist on the local site. With has_next 0 the list is
  // a single page, so the cell found below is the one with the missing picture.
  const auto body = boost::json::serialize(boost::json::object{
      {"rs", 1},
      {"has_next", 0},
      {"list", boost::json::array{{{"topic_id", 1}, {"board_id", 2}, {"title", "有图"}, {"pic_path", missing}}}}});
  // Set before a list opens, since openBoard sends the request and waits for its reply.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = body});

  auto* flat = openBoard("flat");
  ASSERT_TRUE(flat);
  auto* thumb = thumbnail<hv::HVTopicListTableViewCell>(*flat);
  ASSERT_TRUE(thumb);
  // By now the screen has settled, so the placeholder is checked after the load and not merely
  // while the row waits for its picture.
  EXPECT_EQ(thumb->image(), ui::Image::named("fr_forum_add_new_img")) << "the flat row's placeholder stays";

  nav_->popToRootViewControllerAnimated(false);
  auto* card = openBoard("card");
  ASSERT_TRUE(card);
  auto* cell = ui::testing::findView<hv::HVTopicListCardCell>(card->tableView());
  ASSERT_TRUE(cell);
  // One matching image view in the card is enough. It must be visible, have no image and carry the
  // grey background; the colour alone would not show that the picture is absent.
  bool grey = false;
  for (auto* image : ui::testing::findViews<ui::ImageView>(cell))
    grey |= !image->isHidden() && image->image().isNull() &&
            image->backgroundColor() == ui::Color::fromHexString("#e0e0e0");
  EXPECT_TRUE(grey) << "the card's picture stays grey";
}

}  // namespace
