/*
 * Lays sixty pictures from the test site out in a two-column waterfall and checks frames, the set
 * of live views and taps. One wall object serves as data source and delegate: the grid asks it for
 * heights and cells and reports taps back by index. Three service pages fill the wall before the
 * grid loads, and the test then jumps to the end of the content to see which views remain.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WaterfallTesting.h"
#include "api/HVTopicPhotoListService.h"
#include "platform/ImageView.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"
#include "widgets/HVWaterFallView.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::WFCollectionView;

// The site's topics as pictures, each as tall as its ratio makes it; records taps by topic.
class SiteWall : public hv::WFCollectionViewDataSource, public hv::WFCollectionViewDelegate {
 public:
  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(topics.size()); }
  double heightForRowAtIndex(WFCollectionView& grid, int index) override {
    // The ratio is height over width: a column of 152 and a ratio of 1.5 give 228. It arrives as
    // text, and std::stod throws if that is not a number.
    return grid.colWidth() * std::stod(topics[static_cast<std::size_t>(index)]->ratio);
  }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override {
    // Counts every request, whether the view then comes from the pool or is new.
    ++made;
    auto* tile = dynamic_cast<ui::ImageView*>(grid.dequeueReusableViewForClass(typeid(ui::ImageView)));
    if (tile == nullptr) tile = new ui::ImageView();
    // Set on each request, because a pooled view still carries the picture of its former item. A
    // topic without a path gets an empty address.
    tile->setImageWithURL(topics[static_cast<std::size_t>(index)]->picPath.value_or(""));
    return tile;
  }
  void didSelectCell(WFCollectionView&, ui::View&, int index) override {
    // Stores the topic's id and not the index, so the final check ties the reported index to the
    // right topic.
    tapped.push_back(topics[static_cast<std::size_t>(index)]->sourceId.value_or(""));
  }

  std::vector<std::shared_ptr<hv::HVTopicModel>> topics;
  std::vector<std::string> tapped;
  int made = 0;
};

class PictureWallTest : public ScreenSiteTest {
 protected:
  // The whole site's topics, three pages of twenty.
  void loadSixty() {
    hv::HVTopicPhotoListService service("0", true);
    for (unsigned page = 1; page <= 3; ++page) {
      const auto model = service.getTopicPhotoListModelWithPage(page, false);
      // A failed ASSERT leaves only this helper, not the test, which is why the caller checks the
      // total of sixty again.
      ASSERT_TRUE(model->rs && model->photoList) << "page " << page;
      wall.topics.insert(wall.topics.end(), model->photoList->begin(), model->photoList->end());
    }
  }

  std::unique_ptr<ui::View> root = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480});
  SiteWall wall;
};

TEST_F(PictureWallTest, SixtySitePicturesInTwoColumnsKeepOnlyNearbyViewsAndReportTapsByIndex) {
  loadSixty();
  ASSERT_EQ(wall.topics.size(), 60u);
  auto* grid = new hv::HVWaterFallView(ui::Rect{0, 0, 320, 480}, "fr_forum_refresh", ui::Color::black(), "");
  grid->numColsPortrait = 2;
  grid->collectionViewDataSource = &wall;
  grid->collectionViewDelegate = &wall;
  root->addSubview(grid);
  // The columns and the data source have to be set by now, as the layout is built from them.
  grid->reloadData();

  EXPECT_EQ(grid->colWidth(), 152) << "floor((320 - 3 x 5) / 2)";
  const auto& frames = grid->itemFrames();
  ASSERT_EQ(frames.size(), 60u);
  double bottom = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].width(), 152);
    // The columns start at the margin, 5, and at 5 + 152 + 5 = 162.
    EXPECT_TRUE(frames[i].x() == 5 || frames[i].x() == 162) << i;
    bottom = std::max(bottom, frames[i].maxY());
  }
  EXPECT_EQ(bottom + 5, grid->contentSize().height) << "the longest column ends the content";
  const std::size_t nearTop = grid->visibleViews().size();
  EXPECT_GT(nearTop, 2u);
  EXPECT_LT(nearTop, 12u) << "the visible area and a quarter-height band only";

  // The furthest offset: the content height less the 480 points in view.
  grid->setContentOffset({0, grid->contentSize().height - 480});
  kit::pumpEvents();
  ASSERT_FALSE(grid->visibleViews().empty());
  // The first key is taken as the lowest index on screen. At 48 or more, only the last twelve of
  // the sixty items can still have views.
  EXPECT_GE(grid->visibleViews().begin()->first, 48) << "the first items went back to the pool";
  EXPECT_LT(grid->visibleViews().size(), 12u);
  // The offset jumps straight to the end, so the items in between are not requested; twenty or
  // more requests would mean the grid had asked for them.
  EXPECT_LT(wall.made, 20) << "views are reused";

  // The item is picked after the scroll, so its index is far from 0 and a report that ignored the
  // offset would name the wrong topic.
  const auto [index, onScreen] = itemOnScreen(*grid);
  ASSERT_NE(onScreen, nullptr);
  kit::tap(onScreen);
  kit::advanceTime(0.5);
  EXPECT_EQ(wall.tapped, std::vector<std::string>{*wall.topics[static_cast<std::size_t>(index)]->sourceId});
}

}  // namespace
}  // namespace hvtest
