/*
 * Checks how the waterfall grid places items in columns, which of them get views, and how taps and
 * the footer behave. Pictures serves as both data source and delegate, feeding the grid a list of
 * heights and recording what it is asked for and told. Each test sets the grid's properties and
 * source first and calls reloadData afterwards, since that call computes the item frames the
 * checks read.
 */
#include <memory>
#include <vector>

#include "WaterfallTesting.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "widgets/HVWaterFallView.h"

namespace {

namespace kit = ui::testing;
using hv::WFCollectionView;

// A type of its own gives these cells their own key for reuse, which is looked up by typeid.
class Tile : public hv::WFCollectionViewCell {};

// Items of given heights; records taps.
class Pictures : public hv::WFCollectionViewDataSource, public hv::WFCollectionViewDelegate {
 public:
  explicit Pictures(std::vector<double> heights) : heights(std::move(heights)) {}
  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(heights.size()); }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int) override {
    // Counts requests for a view, including those answered with a recycled one.
    ++made;
    ui::View* view = grid.dequeueReusableViewForClass(typeid(Tile));
    return view != nullptr ? view : new Tile();
  }
  // The index is not checked, so the grid must stay within the count reported above.
  double heightForRowAtIndex(WFCollectionView&, int index) override { return heights[static_cast<std::size_t>(index)]; }
  void didSelectCell(WFCollectionView&, ui::View&, int index) override { taps.push_back(index); }

  std::vector<double> heights;
  std::vector<int> taps;
  int made = 0;
};

class WFCollectionViewTest : public hvtest::PlatformTest {
 protected:
  std::unique_ptr<ui::View> root = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480});
};

TEST_F(WFCollectionViewTest, TwoColumnsWithoutSideMarginsMeetBothEdges) {
  Pictures pictures({100, 120, 80, 60});
  auto* grid = new WFCollectionView(ui::Rect{0, 0, 320, 480});
  grid->numColsPortrait = 2;
  grid->margin = 4;
  // Without side margins only the gap between the columns is taken off: (320 - 4) / 2 = 158, and
  // the second column starts at 162.
  grid->leftAndRightMarginZero = true;
  grid->collectionViewDataSource = &pictures;
  root->addSubview(grid);
  grid->reloadData();
  EXPECT_EQ(grid->colWidth(), 158);
  const auto& f = grid->itemFrames();
  EXPECT_EQ(f[0], (ui::Rect{0, 4, 158, 100}));
  EXPECT_EQ(f[1], (ui::Rect{162, 4, 158, 120}));
  EXPECT_EQ(f[1].maxX(), 320);
  EXPECT_EQ(f[2], (ui::Rect{0, 108, 158, 80})) << "the shorter column";
  // After the third item the left column ends at 188 and the right one at 124, so this item goes
  // right, 4 points below.
  EXPECT_EQ(f[3], (ui::Rect{162, 128, 158, 60}));
}

TEST_F(WFCollectionViewTest, ThreeColumnsTiesGoLeftAndEmptyItemsTakeNoSpace) {
  Pictures pictures({50, 50, 50, 0, 50});
  auto* grid = new WFCollectionView(ui::Rect{0, 0, 320, 480});
  grid->collectionViewDataSource = &pictures;
  root->addSubview(grid);
  grid->reloadData();
  // The defaults are three columns and a margin of 5, sides included: (320 - 4 * 5) / 3 = 100.
  EXPECT_EQ(grid->colWidth(), 100);
  const auto& f = grid->itemFrames();
  EXPECT_EQ(f[0].x(), 5);
  EXPECT_EQ(f[1].x(), 110);
  EXPECT_EQ(f[2].x(), 215);
  EXPECT_EQ(f[3], (ui::Rect{5, 60, 100, 0}));
  // Had the empty item added its margin, the first column would be the longest and this item would
  // go to the second.
  EXPECT_EQ(f[4], (ui::Rect{5, 60, 100, 50})) << "the empty item left its column where it was";
}

TEST_F(WFCollectionViewTest, OnlyNearbyItemsHaveViewsAndTapsReportThePlacedIndex) {
  std::vector<double> heights;
  // Heights vary between 80 and 199, so the columns drift apart and rows do not line up.
  for (int i = 0; i < 1000; ++i) heights.push_back(80 + (i * 37) % 120);
  Pictures pictures(heights);
  auto* grid = new WFCollectionView(ui::Rect{0, 0, 320, 480});
  grid->numColsPortrait = 2;
  grid->collectionViewDataSource = &pictures;
  grid->collectionViewDelegate = &pictures;
  root->addSubview(grid);
  grid->reloadData();
  const std::size_t shown = grid->visibleViews().size();
  EXPECT_GT(shown, 4u);
  EXPECT_LT(shown, 20u) << "the visible area and a quarter height band only";

  grid->setContentOffset({0, 50000});
  kit::pumpEvents();
  ASSERT_FALSE(grid->visibleViews().empty());
  const int first = grid->visibleViews().begin()->first;
  // Even with every item at 199 plus the gap, about 490 items would lie above offset 50000, so 300
  // is a loose lower bound.
  EXPECT_GT(first, 300);
  EXPECT_LT(grid->visibleViews().size(), 20u);
  // Jumping far down must not request views for the hundreds of items passed over.
  EXPECT_LT(pictures.made, 60) << "views are recycled";

  // Items in the band beyond the edges have views too but cannot be tapped, so one whose middle is
  // on screen is picked.
  const auto [index, onScreen] = hvtest::itemOnScreen(*grid);
  ASSERT_NE(onScreen, nullptr);
  kit::tap(onScreen);
  kit::advanceTime(0.5);
  EXPECT_EQ(pictures.taps, std::vector<int>{index});
}

TEST_F(WFCollectionViewTest, AnEmptyWaterfallCanBePulledAndShowsNoDataAtItsTop) {
  Pictures pictures({});
  auto* grid = new hv::HVWaterFallView(ui::Rect{0, 0, 320, 480}, "fr_forum_refresh", ui::Color::black(), "");
  grid->collectionViewDataSource = &pictures;
  root->addSubview(grid);
  grid->reloadData();
  // The content is kept as high as the grid itself so that it can still be pulled; the footer
  // nevertheless sits at 0, right where the missing items would end.
  EXPECT_EQ(grid->contentSize().height, 480);
  grid->onLoadMoreCompleteWithState(hv::LoadMoreTableFooterView::NoData);
  kit::pumpEvents();
  EXPECT_EQ(grid->loadMoreView()->y(), 0);
}

}  // namespace
