// A portal module against the local site: the featured pictures as the first row, the rows by style, and taps
// routed by source type.
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "framework/HVPublicViewController.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "topics/TopicsScreenTest.h"
#include "topics/portal/HVNewsListFlatCell.h"
#include "topics/portal/HVNewsListPortalsCell.h"
#include "topics/portal/HVPortalsListComponentView.h"
#include "widgets/HVSmallIconLabel.h"

namespace {

using hv::HVPortalsListComponentView;
namespace kit = ui::testing;

class HVPortalsListComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // Opens portal module 3, a short one: its pictures and three items.
  HVPortalsListComponentView* openModule(const std::string& style, double W) {
    auto* view = dynamic_cast<HVPortalsListComponentView*>(
        open("newslist", style, W, [](auto& p) { p.newsModuleId = std::string("3"); }));
    settle();
    return view;
  }
  static const HVPortalsListComponentView::Row& row(const HVPortalsListComponentView& list, int i) {
    return list.rows()[static_cast<std::size_t>(i)];
  }
  // Sends a real tap to the cell, so the touch handling is covered too. A failed assertion here
  // leaves only this helper, and the calling test goes on.
  void tapRow(HVPortalsListComponentView& list, int i) {
    auto* cell = list.tableView()->cellForRowAtIndexPath({0, i});
    ASSERT_TRUE(cell);
    kit::tap(cell);
    kit::pumpEvents();
  }
};

TEST_F(HVPortalsListComponentViewTest, TheSlideShowComesFirstAndRowsTakeTheirStylesHeights) {
  struct Case {
    std::string style;
    double W, slides, item;
  };
  // The picture row is half as high as the list is wide: 160 for 320, 207 for 414. The sudoku
  // style shows no slides, and its -1 means that the item height is not checked.
  const Case cases[] = {{"flat", 320, 160, 95}, {"card", 414, 207, 109}, {"imageSudoku", 320, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    site().clearRequests();
    auto* list = openModule(c.style, c.W);
    ASSERT_TRUE(list);
    // One row for all the pictures together and one for each of the three items.
    ASSERT_EQ(list->rows().size(), 4u);
    ASSERT_TRUE(std::holds_alternative<std::vector<hv::HVPicListMode>>(row(*list, 0)));
    EXPECT_EQ(std::get<std::vector<hv::HVPicListMode>>(row(*list, 0)).size(), 3u);
    EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), c.slides);
    if (c.item > 0) {
      EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 1}).height(), c.item);
      auto* counts = kit::findView<hv::HVSmallIconLabel>(list->tableView()->cellForRowAtIndexPath({0, 1}));
      ASSERT_TRUE(counts);
      // The margin depends on the style: a flat row 320 wide ends its counts at 310, a card row
      // 414 wide at 397.
      EXPECT_DOUBLE_EQ(counts->frame().maxX(), c.W - (c.style == "card" ? 17 : 10)) << "the counts end at the edge";
    }
    const auto sent = site().requestsTo("URL_SUFFIX_HOLVAN_PORTALS_LIST");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(hvtest::sentField(sent.back(), "moduleId"), "3");
    // Only the picture grid tells the site that it wants an image list; the other styles leave the
    // field out.
    EXPECT_EQ(hvtest::sentField(sent.back(), "isImageList"), c.style == "imageSudoku" ? "1" : "<absent>");
    nav_->popToRootViewControllerAnimated(false);
    kit::pumpEvents();
  }
}

TEST_F(HVPortalsListComponentViewTest, TapsGoByAddressThenSourceType) {
  // Set up before the first tap, since the topic's route is read back further down.
  recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
  auto* list = openModule("flat", 375);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rows().size(), 4u);

  tapRow(*list, 1);  // an article
  auto* article = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  // Each link is tested before the next is followed, because the lines below read through all of
  // them.
  ASSERT_TRUE(article && article->publicModel() && article->publicModel()->model);
  EXPECT_EQ(article->publicModel()->model->type, std::optional<std::string>("newsview"));
  EXPECT_EQ(article->publicModel()->model->extParams->articleId, std::optional<std::string>("1"));
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();

  tapRow(*list, 2);  // a topic
  const auto* topic = topRoute<hv::route::TopicContent>();
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->topicId, std::optional<std::string>("2"));
  // A topic opened from a portal has no board name to show here, so the general portal title is
  // passed.
  EXPECT_EQ(topic->boardName, hv::HVLocalizedString("HV_portal_content"));
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();

  // A slide with an address opens it, whatever its source.
  const auto slides = std::get<std::vector<hv::HVPicListMode>>(row(*list, 0));
  // The slide handler is called directly with the third picture, the one that carries an address.
  list->portalScrollViewCellClickWithItem(slides[2]);
  kit::pumpEvents();
  const auto* web = topRoute<hv::route::WebView>();
  ASSERT_TRUE(web);
  EXPECT_EQ(web->url, site().baseUrl() + "/activity");
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();

  // Neither an address nor a known source: nothing opens.
  const auto depth = nav_->viewControllers().size();
  // Only the source type is set, to one with no screen of its own, so both ways of choosing a
  // target come up empty.
  hv::HVPicListMode nowhere;
  nowhere.sourceType = "video";
  list->portalScrollViewCellClickWithItem(nowhere);
  kit::pumpEvents();
  EXPECT_EQ(nav_->viewControllers().size(), depth);
}

}  // namespace
