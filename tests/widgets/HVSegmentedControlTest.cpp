/*
 * Checks how a segmented control lays out, selects and notifies. The fixture builds controls under
 * one root view, draws them at a given width, and records both ways a change is reported: the
 * ValueChanged action and the index block. Tests then select by code or by synthetic tap and read
 * back offsets, stripe frames and layer visibility. The last two tests build the control by hand,
 * because they need a state from before the first draw or a setting made ahead of it.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "widgets/HVSegmentedControl.h"

namespace {

namespace kit = ui::testing;
using hv::HVSegmentedControl;

class HVSegmentedControlTest : public hvtest::PlatformTest {
 protected:
  // Sets the slot count and both callbacks before drawing, so the layout and later events see
  // them. Nothing here deletes the control: it is handed to root, and tests only borrow the
  // pointer.
  HVSegmentedControl* make(std::vector<std::string> titles, int visitSize, double width = 320) {
    auto* control = new HVSegmentedControl(std::move(titles));
    control->visitSize = visitSize;
    control->addAction([this](ui::Control&) { ++events; }, ui::ValueChanged);
    control->indexChangeBlock = [this](int index) { blockIndexes.push_back(index); };
    root->addSubview(control);
    control->drawControlWithFrame(ui::Rect{0, 0, width, 40}, ui::Image());
    return control;
  }
  static double widthOf(const std::string& title) {
    // Measured at 18 points, the size the last test reads from an unselected title. If the
    // control's font changes, this has to follow.
    return ui::TextLayout::sizeOfLine(title, ui::Font::systemFont(18)).width;
  }

  std::unique_ptr<ui::View> root = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480});
  int events = 0;
  std::vector<int> blockIndexes;
};

TEST_F(HVSegmentedControlTest, FourVisibleOfSixScrollsToTheLast) {
  auto* control = make({"全部", "最新", "精华", "置顶", "图片", "活动"}, 4);
  // Four slots share the width, 320 / 4 = 80, and six segments then need 6 x 80 = 480.
  EXPECT_EQ(control->segmentWidth(), 80);
  EXPECT_EQ(control->scrollView()->contentSize().width, 480);
  control->setSelectedSegmentIndex(5, false);
  // The largest offset is content minus view, 480 - 320 = 160; segment 5 spans 400 to 480 and ends
  // flush with the right edge.
  EXPECT_EQ(control->scrollView()->contentOffset().x, 160) << "as far right as it goes";
  EXPECT_EQ(events, 0);
}

TEST_F(HVSegmentedControlTest, AWideTitleWidensEverySegment) {
  const std::string wide = "这是一个非常非常长的版块标题";
  auto* control = make({"全部", wide}, 0);
  // With visitSize 0 the two segments share 320, 160 each. A title wider than 140 takes over with
  // its own width plus 20.
  EXPECT_DOUBLE_EQ(control->segmentWidth(), std::max(160.0, widthOf(wide) + 20));
}

TEST_F(HVSegmentedControlTest, TheStripeFollowsTheTitleWidth) {
  // Segment 80 wide; titles measured in the control's font decide the stripe.
  auto* control = make({"全部", "最新回复", "一二三四五"}, 4);
  for (int index : {0, 1, 2}) {
    control->setSelectedSegmentIndex(index);
    const double w = widthOf(control->sectionTitles[static_cast<std::size_t>(index)]);
    const ui::Rect stripe = control->frameForSelectionIndicator();
    const double centre = index * 80 + 40;
    // Three cases by title width. Under 70 the stripe is the title plus 10, centred: at index 1 a
    // title 60 wide gives width 70 and x = 120 - 30 - 5 = 85. From 70 to 80 it equals the title,
    // and above 80 it is cut to the segment.
    if (w + 10 < 80) {
      EXPECT_DOUBLE_EQ(stripe.width(), w + 10) << index;
      EXPECT_DOUBLE_EQ(stripe.x(), centre - w / 2 - 5) << index;
    } else if (w <= 80) {
      EXPECT_DOUBLE_EQ(stripe.width(), w) << index;
    } else {
      EXPECT_DOUBLE_EQ(stripe.width(), 80) << index;
      EXPECT_DOUBLE_EQ(stripe.x(), index * 80) << index;
    }
    EXPECT_EQ(stripe.y(), 38);
    EXPECT_EQ(stripe.height(), 2);
  }
}

TEST_F(HVSegmentedControlTest, TapsSelectNotifyOnceAndIgnoreTheSameAndEmptySlots) {
  auto* control = make({"全部", "最新"}, 4);  // two segments in four slots
  // Slots are 80 wide, so x 120 and x 100 both fall in segment 1, while x 300 falls in slot 3,
  // which has no title.
  kit::tapAt(root.get(), {120, 20});
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(blockIndexes, std::vector<int>{1});
  kit::tapAt(root.get(), {100, 20});
  EXPECT_EQ(events, 1) << "the selected segment again sends nothing";
  kit::tapAt(root.get(), {300, 20});
  EXPECT_EQ(control->selectedSegmentIndex(), 1) << "a tap past the last segment is ignored";
  EXPECT_EQ(events, 1);
}

TEST_F(HVSegmentedControlTest, MinusOneHidesBothIndicators) {
  auto* control = make({"全部", "最新"}, 0);
  control->selectionStyle = HVSegmentedControl::Box;
  control->setSelectedSegmentIndex(1);
  EXPECT_FALSE(control->selectionIndicatorBoxLayer()->isHidden());
  control->setSelectedSegmentIndex(-1);
  EXPECT_TRUE(control->selectionIndicatorStripLayer()->isHidden());
  EXPECT_TRUE(control->selectionIndicatorBoxLayer()->isHidden());
}

TEST_F(HVSegmentedControlTest, TheFirstAnimatedSelectionNotifiesOnceAsPinned) {
  auto* control = new HVSegmentedControl(std::vector<std::string>{"全部", "最新"});
  control->indexChangeBlock = [this](int index) { blockIndexes.push_back(index); };
  control->setFrame(ui::Rect{0, 0, 320, 40});
  // The last argument turns notification off, yet the block still runs on this first call. Later
  // the same arguments stay silent, so the list keeps its single entry.
  control->setSelectedSegmentIndex(1, true, false);  // before the stripe was ever shown
  EXPECT_EQ(blockIndexes, std::vector<int>{1});
  root->addSubview(control);
  control->setSelectedSegmentIndex(0, true, false);
  EXPECT_EQ(blockIndexes, std::vector<int>{1}) << "once the stripe shows, notify NO is honoured";
}

TEST_F(HVSegmentedControlTest, AnIndicatorBelowMakesTheControlTallerAndTitlesStayInTheTop) {
  auto* control = new HVSegmentedControl(std::vector<std::string>{"全部", "最新"});
  control->selectionIndicatorLocation = HVSegmentedControl::BelowTitles;
  root->addSubview(control);
  control->drawControlWithFrame(ui::Rect{0, 0, 320, 40}, ui::Image());
  EXPECT_EQ(control->h(), 42);
  for (const auto& title : control->drawnTitles()) {
    // Titles are centred in the upper 40 points, so their middle is 20. Centring in the full 42
    // would give 21 and miss the tolerance.
    EXPECT_NEAR(title.frame.y() + title.frame.height() / 2, 20, 0.5) << title.text;
  }
  EXPECT_EQ(control->drawnTitles()[0].color, control->selectedTextColor);
  // Nothing was selected explicitly, so index 0 is the starting selection, drawn two points larger
  // than the other title.
  EXPECT_EQ(control->drawnTitles()[0].pointSize, 20);
  EXPECT_EQ(control->drawnTitles()[1].pointSize, 18);
}

}  // namespace
