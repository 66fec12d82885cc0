// The picture wall against the local site: both card styles at their column widths and heights, a board's
// topics or a module's items, taps by source type, and the like of a card.
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/TopicsScreenTest.h"
#include "topics/wall/HVTopicListBigPictureCell.h"
#include "topics/wall/HVTopicListPhotoCell.h"
#include "topics/wall/HVTopicPhotoListComponentView.h"
#include "topics/wall/HVWallCardLayouts.h"

namespace {

using hv::HVTopicPhotoListComponentView;
namespace kit = ui::testing;

class HVTopicPhotoListComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // Waits in settle() for the first load, so the cards are there when it returns. A newslist wall
  // gets module "3" and any other type gets board "2". The result is null when the container holds
  // some other component, hence the ASSERT_TRUE after each call.
  HVTopicPhotoListComponentView* openWall(const std::string& type, const std::string& style, double W) {
    auto* view = dynamic_cast<HVTopicPhotoListComponentView*>(open(type, style, W, [&type](auto& p) {
      if (type == "newslist") {
        p.newsModuleId = "3";
      } else {
        p.forumId = "2";
      }
    }));
    settle();
    return view;
  }
  // Looks the card up among the views the grid shows now, so an index scrolled out of sight gives
  // null, as does a card of another class. The grid may pool the cell, so fetch it again after a
  // reload instead of keeping the pointer.
  template <class Cell>
  Cell* cardView(HVTopicPhotoListComponentView& wall, int index) {
    const auto& shown = wall.waterFallView()->visibleViews();
    const auto found = shown.find(index);
    return found == shown.end() ? nullptr : dynamic_cast<Cell*>(found->second);
  }
};

// An image wall keeps 10 points at both edges and between its two columns, so 320 gives (320 - 30)
// / 2 = 145 and 414 gives 192. An image2 wall touches the edges and has a gap of 4: (320 - 4) / 2
// = 158 and (414 - 4) / 2 = 205.
TEST_F(HVTopicPhotoListComponentViewTest, ColumnsAndCardsTakeTheirStylesSizes) {
  struct Case {
    std::string style;
    double W, column;
  };
  for (const auto& c :
       {Case{"image", 320, 145}, Case{"image2", 320, 158}, Case{"image", 414, 192}, Case{"image2", 414, 205}}) {
    SCOPED_TRACE(c.style + " at " + std::to_string(c.W));
    // Drops the requests of the previous pass, so those read below belong to this wall.
    site().clearRequests();
    auto* wall = openWall("topiclistSimple", c.style, c.W);
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->cards().size(), 20u);
    EXPECT_DOUBLE_EQ(wall->waterFallView()->colWidth(), c.column);
    const auto& frames = wall->waterFallView()->itemFrames();
    ASSERT_EQ(frames.size(), 20u);
    const auto& first = *wall->cards()[0];
    // An image2 card's height follows from its column alone: 158 / 0.64 = 246.875, which the grid
    // cuts to 246. An image card adds up its picture, its measured title and 41 points for the
    // rest, so it varies with the topic.
    const double expected = c.style == "image2" ? c.column / 0.64
                                                : hv::wallPictureRatio(first) * c.column +
                                                      hv::layoutPhotoCard(c.column, first).title.height() + 41;
    EXPECT_DOUBLE_EQ(frames[0].height(), std::trunc(expected));
    EXPECT_DOUBLE_EQ(frames[0].x(), c.style == "image2" ? 0 : 10) << "image2 columns touch the edges";
    EXPECT_DOUBLE_EQ(frames[1].maxX(), c.style == "image2" ? c.W : c.W - 10);
    const auto sent = site().requestsTo("URL_SUFFIX_TOPICLIST");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(hvtest::sentField(sent.back(), "boardId"), "2");
    EXPECT_EQ(hvtest::sentField(sent.back(), "sortby"), "all");
    // Takes the wall off the stack before the next pass changes the screen's width; the wall
    // pointer is not used after this.
    nav_->popToRootViewControllerAnimated(false);
    kit::pumpEvents();
  }
}

TEST_F(HVTopicPhotoListComponentViewTest, PhotoCardShowsPictureHitsTitleAndAuthor) {
  auto* wall = openWall("topiclistSimple", "image", 320);
  ASSERT_TRUE(wall);
  auto* cell = cardView<hv::HVTopicListPhotoCell>(*wall, 0);
  ASSERT_TRUE(cell);
  const auto& topic = *wall->cards()[0];
  EXPECT_EQ(cell->titleLabel()->text(), topic.title.value_or(""));
  EXPECT_EQ(cell->iconLab()->text(), topic.userNickName.value_or(""));
  EXPECT_EQ(cell->lookNum()->text(), hv::wallHitsText(topic.hits));
  // 145 is the column width at 320, and the ratio is height over width.
  EXPECT_DOUBLE_EQ(cell->imageView()->frame().height(), hv::wallPictureRatio(topic) * 145);
  EXPECT_EQ(cell->imageView()->roundedCorners(), unsigned(ui::RectCornerTopLeft | ui::RectCornerTopRight));
  EXPECT_LE(cell->iconLab()->frame().maxY(), cell->h()) << "the author line stays inside the card";
}

// The grid takes a card's frame away while it waits in the pool.
TEST_F(HVTopicPhotoListComponentViewTest, AReusedPhotoCardDrawsItsBackgroundOverTheWholeCard) {
  auto* wall = openWall("topiclistSimple", "image", 320);
  ASSERT_TRUE(wall);
  // Makes sure a card was on screen, or the reload would have none to pool.
  ASSERT_TRUE(cardView<hv::HVTopicListPhotoCell>(*wall, 0));
  // A reload hands every shown card back to the pool and takes them out again.
  wall->loadDateWithString(hv::HVListLoadMode::Reload);
  settle();
  for (int index = 0; index < 4; ++index) {
    auto* cell = cardView<hv::HVTopicListPhotoCell>(*wall, index);
    ASSERT_TRUE(cell) << index;
    EXPECT_EQ(cell->bgImageView()->frame().width(), cell->w()) << index;
    EXPECT_NEAR(cell->bgImageView()->frame().height(), cell->h(), 1) << index << ": the grid rounds a card down";
  }
}

TEST_F(HVTopicPhotoListComponentViewTest, CardFiguresAndBrokenRatios) {
  EXPECT_EQ(hv::wallHitsText("1000"), "999+");
  EXPECT_EQ(hv::wallHitsText("999"), "999");
  EXPECT_EQ(hv::wallSupportText(100), "99+");
  EXPECT_EQ(hv::wallSupportText(99), "99");
  hv::HVTopicModel topic;
  // A ratio that is empty, not a number or negative falls back to a square picture, and a huge one
  // stops at 10, which in a column of 145 is a picture 1450 points high.
  for (const auto& [ratio, expected] : std::vector<std::pair<std::string, double>>{
           {"0.75", 0.75}, {"", 1}, {"abc", 1}, {"-2", 1}, {"nan", 1}, {"1e300", 10}}) {
    topic.ratio = ratio;
    EXPECT_DOUBLE_EQ(hv::wallPictureRatio(topic), expected) << ratio;
  }
  topic.ratio = "0.75";
  topic.title = "短标题";
  const auto card = hv::layoutPhotoCard(145, topic);
  // With a ratio of 0.75 the picture takes 108.75. The layout keeps the fraction; the grid is what
  // cuts it off.
  EXPECT_DOUBLE_EQ(card.height, 0.75 * 145 + card.title.height() + 41);
  EXPECT_GT(card.title.height(), 0);
}

TEST_F(HVTopicPhotoListComponentViewTest, APortalWallRoutesBySourceType) {
  auto* wall = openWall("newslist", "image", 375);
  ASSERT_TRUE(wall);
  ASSERT_GE(wall->cards().size(), 3u);
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_HOLVAN_PORTALS_LIST").back(), "moduleId"), "3");
  auto tapCard = [&](int index) {
    // at() throws for a card that is not on screen, so a tap needs its card visible.
    auto* cell = wall->waterFallView()->visibleViews().at(index);
    kit::tap(cell);
    kit::pumpEvents();
  };
  tapCard(0);  // an article
  auto* article = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_TRUE(article && article->publicModel() && article->publicModel()->model);
  EXPECT_EQ(article->publicModel()->model->type, std::optional<std::string>("newsview"));
  // Goes back to the wall before the next tap, since the checks read the top of the stack.
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();
  tapCard(1);  // a topic
  const auto* topic = topRoute<hv::route::TopicContent>();
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->topicId, std::optional<std::string>("2"));
  EXPECT_EQ(topic->boardName, hv::HVLocalizedString("HV_Topic_Details_detail"));
}

TEST_F(HVTopicPhotoListComponentViewTest, ALikeSendsCode29OnceAndRaisesTheCount) {
  hvtest::logInDemoMember(site(), 4);
  auto* wall = openWall("topiclistSimple", "image2", 320);
  ASSERT_TRUE(wall);
  auto* cell = cardView<hv::HVTopicListBigPictureCell>(*wall, 0);
  ASSERT_TRUE(cell);
  // Copied before the tap, because the like raises the count in the same model.
  const auto before = wall->cards()[0]->recommendAdd;
  EXPECT_EQ(cell->numLab()->isHidden(), before == 0);
  cell->supportBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  EXPECT_FALSE(cell->supportBtn()->isEnabled()) << "off while the like runs";
  // A second tap on the disabled button must send nothing; the single request counted below shows
  // that it did not.
  cell->supportBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  // The button comes back on when the like has finished, so the checks below see its result.
  ASSERT_TRUE(pumpUntil([&] { return cell->supportBtn()->isEnabled(); }));
  const auto sent = site().requestsTo("URL_SUFFIX_SUPPORT");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(hvtest::sentField(sent[0], "tid"), wall->cards()[0]->sourceId.value_or(""));
  EXPECT_EQ(wall->cards()[0]->recommendAdd, before + 1);
  EXPECT_EQ(cell->numLab()->text(), std::to_string(before + 1));
  EXPECT_FALSE(cell->numLab()->isHidden());
}

TEST_F(HVTopicPhotoListComponentViewTest, LoggedOutALikeOpensLoginAndSendsNothing) {
  auto* wall = openWall("topiclistSimple", "image2", 320);
  ASSERT_TRUE(wall);
  auto* cell = cardView<hv::HVTopicListBigPictureCell>(*wall, 0);
  ASSERT_TRUE(cell);
  cell->supportBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  // Gives a stray like time to reach the site, so an empty request log means that none was sent.
  settle();
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SUPPORT").empty());
  auto* login = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_TRUE(login && login->publicModel() && login->publicModel()->model);
  EXPECT_EQ(login->publicModel()->model->type, "login");
}

}  // namespace
