/*
 * Checks the geometry of custom page rows and what their tiles do when tapped. Small builders nest
 * the models the way the cell reads them: row() holds blocks, block() holds tiles, and tile() is a
 * leaf component. CustomRowTest feeds such rows to a single HVCustomTableViewCell and compares the
 * views it builds with hand-worked frames; CustomTileTest skips the cell and loads tile views
 * directly. Sizes follow the screen width, so the bounds have to be set before a row is built.
 */
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVCustomItemViews.h"
#include "framework/HVCustomTableViewCell.h"
#include "framework/HVRouteTargets.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using Component = std::shared_ptr<hv::HVComponentModel>;

// An empty style leaves the field unset. extParams is always made, because row() writes the header
// into it without a null check.
Component model(std::string type, std::string style = {}, std::vector<Component> children = {}) {
  auto component = std::make_shared<hv::HVComponentModel>();
  component->type = std::move(type);
  if (!style.empty()) component->style = std::move(style);
  component->componentList = std::move(children);
  component->extParams = std::make_shared<hv::HVExtParamsModel>();
  return component;
}

Component tile(std::string iconStyle = {}, std::string desc = "标题") {
  auto item = model("forumlist");
  item->iconStyle = std::move(iconStyle);
  item->desc = std::move(desc);
  return item;
}

std::vector<Component> tiles(int count, const std::string& iconStyle = {}) {
  std::vector<Component> items;
  for (int i = 0; i < count; ++i) items.push_back(tile(iconStyle));
  return items;
}

Component block(const std::string& code, std::vector<Component> items) {
  return model("layout", code, std::move(items));
}

// Without header the styleHeaderModel is left alone. Position 1 puts the bar above the blocks, and
// the header test uses 2 for the place below them.
Component row(const std::string& style, std::vector<Component> blocks, bool header = false, int position = 1) {
  auto r = model("layout", style, std::move(blocks));
  if (header) {
    r->extParams->styleHeaderModel = std::make_shared<hv::HVExtParamsStyleHeaderModel>();
    r->extParams->styleHeaderModel->isShow = true;
    r->extParams->styleHeaderModel->position = position;
    r->extParams->styleHeaderModel->title = "热门";
    r->extParams->styleHeaderModel->isShowMore = true;
    r->extParams->styleHeaderModel->moreComponentModel = model("moduleRef");
  }
  return r;
}

class CustomRowTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    setWidth(320);
  }
  void setWidth(double width) { ui::Screen::main().setBoundsForTesting({0, 0, width, 568}); }
  // The tile views of a built row, in the block order.
  std::vector<ui::Rect> tileFramesOf(hv::HVCustomTableViewCell& cell) {
    std::vector<ui::Rect> frames;
    // A frame is relative to the parent view, so the tiles of a second block start from that
    // block's top and not from the row's.
    for (auto* view : ui::testing::findViews<hv::HVCustomBaseView>(&cell)) frames.push_back(view->frame());
    return frames;
  }
  hv::HVCustomTableViewCell cell_{"Cell"};
};

// One column and two rows: 0.58125 × 320 = 186, less 16 gives the tall tile its 170. The stacked
// pair splits that after a gap of 10, (170 - 10) / 2 = 80, so the lower one starts at 8 + 80 + 10
// = 98. The layout has three places: of five items the last two get no tile, and with two items
// the lower place stays empty.
TEST_F(CustomRowTest, RowHeightsAndTilesFollowTheLayoutTable) {
  struct Case {
    const char* what;
    Component row;
    float height;
    std::vector<ui::Rect> tiles;
  };
  // Two low columns: the block is 0.25 × 320 = 80 high and the row adds 10, giving 90. A tile
  // loses 8 at top and bottom (64), and two tiles share 320 less 12 at each side and 12 between
  // them (142). News of three: 3 × 81 + 8 = 251 for the list, plus 8 and 10, is 269. A header adds
  // 33, so 90 becomes 123.
  const std::vector<Case> cases = {
      {"two low columns",
       row("layoutDefault", {block("layoutTwoCol_Low", tiles(2))}),
       90,
       {{12, 8, 142, 64}, {166, 8, 142, 64}}},
      {"slider", row("layoutDefault", {block("layoutSlider", tiles(3))}), 186, {{0, 8, 320, 160}}},
      {"news of three", row("layoutDefault", {block("layoutNewsAuto", tiles(3))}), 269, {{0, 8, 320, 251}}},
      // A second block shares the first one's bottom margin.
      {"two blocks",
       row("layoutDefault", {block("layoutTwoCol_Low", tiles(2)), block("layoutNewsAuto", tiles(1))}),
       80 + 81 + 8 + 10,
       {{12, 8, 142, 64}, {166, 8, 142, 64}, {0, 8, 320, 89}}},
      {"a header",
       row("layoutDefault", {block("layoutTwoCol_Low", tiles(2))}, true),
       123,
       {{12, 8, 142, 64}, {166, 8, 142, 64}}},
      {"five items in one column and two rows",
       row("layoutDefault", {block("layoutOneColTwoRow", tiles(5))}),
       0.58125f * 320 + 10,
       {{12, 8, 143, 170}, {165, 8, 143, 80}, {165, 98, 143, 80}}},
      {"two items in one column and two rows",
       row("layoutDefault", {block("layoutOneColTwoRow", tiles(2))}),
       0.58125f * 320 + 10,
       {{12, 8, 143, 170}, {165, 8, 143, 80}}},
      {"image low is the lower",
       row("layoutImage", {block("layoutOneCol_Low", tiles(1))}),
       0.22f * 320 + 10,
       {{0, 5, 320, 0.22f * 320 - 10}}},
      {"image low fixed is the higher",
       row("layoutImage", {block("layoutOneCol_Low_Fixed", tiles(1))}),
       0.5f * 320 + 10,
       {{0, 5, 320, 150}}},
      {"a pair without values collapses",
       row("layoutImage", {block("layoutFourCol", tiles(4))}),
       10,
       {{0, 0, 80, 0}, {80, 0, 80, 0}, {160, 0, 80, 0}, {240, 0, 80, 0}}},
      {"no blocks", row("layoutDefault", {}), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(hv::HVCustomTableViewCell::getCellHeight(c.row.get()), c.height);
    // The same cell takes every row in turn, as a reused table cell would, so tiles left from the
    // row before would show up in the count.
    cell_.setItems(c.row);
    const auto frames = tileFramesOf(cell_);
    ASSERT_EQ(frames.size(), c.tiles.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_NEAR(frames[i].x(), c.tiles[i].x(), 0.01) << i;
      EXPECT_NEAR(frames[i].y(), c.tiles[i].y(), 0.01) << i;
      EXPECT_NEAR(frames[i].width(), c.tiles[i].width(), 0.01) << i;
      EXPECT_NEAR(frames[i].height(), c.tiles[i].height(), 0.01) << i;
    }
  }
  EXPECT_FLOAT_EQ(hv::HVCustomTableViewCell::getCellHeight(nullptr), 0);
}

TEST_F(CustomRowTest, EightColumnsAreEightEqualTiles) {
  const auto frames =
      hv::HVCustomTableViewCell::tileFrames("layoutThreeCol_Low", "layoutDefault", 8, {0.25f, 12, 8, 10}, 320, 80);
  ASSERT_EQ(frames.size(), 8u);
  // The width less the side margins is 296, and seven gaps of 10 take 70 of it, so a tile is 28.25
  // wide and the last one ends at 320 - 12 = 308.
  for (const auto& frame : frames) EXPECT_FLOAT_EQ(frame.width(), (296.0f - 70) / 8);
  EXPECT_FLOAT_EQ(frames.back().maxX(), 308);
}

TEST_F(CustomRowTest, TheHeaderBarIsAHairlineTallerThanWhatItAddsAndItsMoreLinkOpensItsComponent) {
  for (double width : {320.0, 414.0}) {
    setWidth(width);
    const double line = width > 375 ? 0.33 : 0.5;
    for (int position : {1, 2}) {
      SCOPED_TRACE(position);
      cell_.setItems(row("layoutDefault", {block("layoutTwoCol_Low", tiles(2))}, true, position));
      auto* more = ui::testing::findViewWithText(&cell_, hv::HVLocalizedString("custom_title_more"));
      ASSERT_NE(more, nullptr);
      ui::View* bar = more->superview();
      EXPECT_NEAR(bar->height(), 33 + line, 1e-6);
      const double blocks = 0.25 * width;
      // Below the blocks the bar starts a hairline further down: at width 320 that is 80 + 0.5,
      // and the whole view is 80 + 33 + 0.5 = 113.5 high.
      EXPECT_NEAR(bar->y(), position == 1 ? 0 : blocks + line, 1e-4);
      EXPECT_NEAR(cell_.cellView()->height(), blocks + 33 + line, 1e-4);
    }
  }
  // The loop ends at 414, so the width is put back before the row is built again.
  setWidth(320);
  cell_.setItems(row("layoutDefault", {block("layoutTwoCol_Low", tiles(2))}, true));
  ui::testing::tap(ui::testing::findViewWithText(&cell_, hv::HVLocalizedString("custom_title_more")));
  settle();
  EXPECT_EQ(topTarget(), "HVSecondaryNavViewController") << "the more link routes its module";
}

TEST_F(CustomRowTest, TheLineStyleDrawsSeparatorsBetweenMeetingTiles) {
  // Three columns meet at two places, so there are two lines, at one and two thirds of 320; the
  // first is checked to be 66 high in a block of 80.
  const auto lines = hv::HVCustomTableViewCell::lineSeparators("layoutThreeCol_Low", 3, 320, 80);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].x(), 320.0f / 3);
  EXPECT_FLOAT_EQ(lines[1].x(), 640.0f / 3);
  EXPECT_EQ(lines[0].height(), 66);
  cell_.setItems(row("layoutLine", {block("layoutOneColTwoRow", tiles(3)), block("layoutTwoCol_Low", tiles(2))}));
  const auto frames = tileFramesOf(cell_);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0], ui::Rect(0, 0, 160, 0.58125f * 320));
  // Index 3 is the first tile of the second block, as the first block took three.
  EXPECT_EQ(frames[3].y(), 0) << "no margins under the line style";
}

// Tiles in each look, on a 142 × 64 tile.
class CustomTileTest : public CustomRowTest {
 protected:
  // The frame is in place before loadView(), since the expected positions are worked from 142 ×
  // 64. host_ is a fixture member and outlives the test body.
  hv::HVCustomImageView* tileOf(Component item) {
    auto* view = new hv::HVCustomImageView(std::move(item));
    view->setFrame({0, 0, 142, 64});
    view->loadView();
    host_.addSubview(view);
    return view;
  }
  ui::View host_{{0, 0, 320, 200}};
};

TEST_F(CustomTileTest, ACircleTileKeepsItsProportionAndMovesDownWithoutACaption) {
  auto* captioned = tileOf(tile("circle"));
  auto* bare = tileOf(tile("circle", ""));
  auto circleOf = [](ui::View* tileView) { return ui::testing::findViews<ui::ImageView>(tileView).front(); };
  EXPECT_NEAR(circleOf(captioned)->width(), 39.39, 0.01);
  EXPECT_NEAR(circleOf(captioned)->cornerRadius(), 39.39 / 2, 0.01);
  auto* label = ui::testing::findView<ui::Label>(captioned);
  const double line = label->height();
  EXPECT_GT(line, 0);
  EXPECT_NEAR(label->y(), circleOf(captioned)->bottom() + 9, 1e-4);
  EXPECT_EQ(ui::testing::findView<ui::Label>(bare)->height(), 0);
  // The circle moves down by half the caption's height and no more: the gap of 9 under it still
  // counts when the content is centred.
  EXPECT_NEAR(circleOf(bare)->y() - circleOf(captioned)->y(), line / 2, 1e-4);
}

TEST_F(CustomTileTest, OverlapCaptionsAndPlayBadges) {
  struct Case {
    const char* style;
    std::string desc;
    bool stripShown;
    double badgeY;  // -1: no badge
  };
  // The caption strip is 20 high and the badge 35, centred in what the strip leaves free. On a
  // tile 64 high that is (64 - 20 - 35) / 2 = 4.5 with the strip below, 20 + 4.5 = 24.5 with it
  // above, and 14.5 when an empty caption hides it.
  const std::vector<Case> cases = {
      {"textOverlapDown", "湖边", true, -1},
      {"textOverlapDown", "", false, -1},
      {"textOverlapDown_Video", "湖边", true, (64 - 20 - 35) / 2.0},
      {"textOverlapDown_Video", "", false, (64 - 35) / 2.0},
      {"textOverlapUp_Video", "湖边", true, 20 + (64 - 20 - 35) / 2.0},
      {"textOverlapUp_Video", "", false, (64 - 35) / 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " '" + c.desc + "'");
    auto* view = tileOf(tile(c.style, c.desc));
    auto* caption = ui::testing::findView<ui::Label>(view);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(ui::testing::isVisible(caption), c.stripShown);
    const auto images = ui::testing::findViews<ui::ImageView>(view);
    // The picture itself is always one image view; a badge, when there is one, comes last.
    ASSERT_EQ(images.size(), c.badgeY < 0 ? 1u : 2u);
    if (c.badgeY >= 0) {
      EXPECT_EQ(images.back()->frame(), ui::Rect((142 - 35) / 2.0, c.badgeY, 35, 35));
    }
  }
}

TEST_F(CustomTileTest, NewsRowsSpanTheScreenAndSlidesOutOfRangeOpenNothing) {
  auto withIcon = tile();
  withIcon->title = "有图";
  withIcon->icon = "http://127.0.0.1:9/none_xgsize.png";
  auto bare = tile();
  bare->title = "无图";
  auto list = new hv::HVCustomListView(block("layoutNewsAuto", {withIcon, bare}));
  list->setFrame({12, 8, 200, 170});
  list->loadView();
  host_.addSubview(list);
  auto* plain = ui::testing::findViewWithText(list, "无图");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->x(), 8);
  EXPECT_EQ(plain->superview()->width(), 320) << "as wide as the screen";
  EXPECT_EQ(ui::testing::findViewWithText(list, "有图")->x(), 108);
  auto* thumbnail = ui::testing::findView<ui::ImageView>(list);
  // The result is dropped because the next line reports the outcome, a timeout included.
  ui::testing::pumpUntil([&] { return !thumbnail->image().isNull(); });
  EXPECT_FALSE(thumbnail->image().isNull()) << "a failed load keeps the placeholder";

  ui::testing::tap(plain);
  settle();
  EXPECT_EQ(topTarget(), "HVBoardListComponentView");
  while (depth() > 1) nav().popViewControllerAnimated(false);
  auto slider = new hv::HVCustomSlideView(block("layoutSlider", {withIcon}));
  slider->setFrame({0, 0, 320, 160});
  slider->loadView();
  host_.addSubview(slider);
  EXPECT_NE(ui::testing::findViewWithText(slider, "TSLSlideView"), nullptr)
      << "the kit's banner is not registered here";
  // The slider has one item, so 3 is past its end. The depth check after it works only because the
  // loop above went back to the root.
  slider->onClickSlideView(3);
  settle();
  EXPECT_EQ(depth(), 1u);
  slider->onClickSlideView(0);
  settle();
  EXPECT_EQ(topTarget(), "HVBoardListComponentView");
}

TEST_F(CustomTileTest, ANewsTitleShowsTwoLinesInItsFortyFivePoints) {
  // Has to overflow two lines even in the wider case without a thumbnail, or isTruncated() below
  // would be false.
  const std::string longTitle =
      "论坛新闻标题写得很长很长，一行放不下，两行才能放得下它的全部文字，再多就省略，号外号外";
  for (const bool picture : {true, false}) {
    SCOPED_TRACE(picture ? "beside a thumbnail" : "without one");
    auto item = tile();
    item->title = longTitle;
    if (picture) item->icon = "http://127.0.0.1:9/none_xgsize.png";
    auto list = new hv::HVCustomListView(block("layoutNewsAuto", {item}));
    list->setFrame({0, 0, 320, 81});
    list->loadView();
    host_.addSubview(list);
    // The label is found by its full text, as truncation happens only in its layout. The search
    // stays inside the new list, since the list of the first round was added to host_ too.
    auto* title = dynamic_cast<ui::Label*>(ui::testing::findViewWithText(list, longTitle));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->height(), hv::HVCustomListView::kTitleHeight);
    const ui::TextLayout shown = title->layout();
    EXPECT_EQ(shown.lineTexts().size(), 2u);
    EXPECT_TRUE(shown.isTruncated());
    EXPECT_LE(shown.size().height, hv::HVCustomListView::kTitleHeight);
  }
}

}  // namespace
}  // namespace hvtest
