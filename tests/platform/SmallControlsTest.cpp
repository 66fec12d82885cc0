/*
 * Checks the spinner, the page control and the switch by advancing the test clock, tapping and
 * setting values in code. An action runs when a tap changes the value, not when the tap leaves it
 * as it was.
 */
#include <vector>

#include "platform/ActivityIndicatorView.h"
#include "platform/PageControl.h"
#include "platform/Switch.h"
#include "support/PlatformTest.h"

namespace {

using ui::Rect;

class SmallControlsTest : public hvtest::PlatformTest {};

TEST_F(SmallControlsTest, TheSpinnerShowsOnlyWhileAnimatingAndStepsWithTheClock) {
  ui::ActivityIndicatorView spinner(ui::ActivityIndicatorStyle::WhiteLarge);
  EXPECT_EQ(spinner.size(), (ui::Size{37, 37}));
  EXPECT_TRUE(spinner.isHidden());
  spinner.startAnimating();
  EXPECT_FALSE(spinner.isHidden());
  ui::testing::advanceTime(0.26);
  EXPECT_EQ(spinner.leadingSpoke(), 3);
  ui::testing::advanceTime(0.75);
  EXPECT_EQ(spinner.leadingSpoke(), 0) << "one turn a second";
  // The spinner is still animating here, yet it must not hold a handler that runs on each frame.
  EXPECT_EQ(ui::AnimationClock::shared().frameHandlerCount(), 0u);
  spinner.stopAnimating();
  EXPECT_TRUE(spinner.isHidden());
  spinner.setHidesWhenStopped(false);
  EXPECT_FALSE(spinner.isHidden());
}

TEST_F(SmallControlsTest, APageControlTurnsOnePageTowardsTheTapAndStaysInRange) {
  ui::View root(Rect{0, 0, 320, 100});
  auto* pages = new ui::PageControl(Rect{0, 0, 320, 37});
  root.addSubview(pages);
  pages->setNumberOfPages(3);
  std::vector<int> changes;
  pages->addAction([&](ui::Control&) { changes.push_back(pages->currentPage()); }, ui::ValueChanged);
  // Taps at 200 lie right of the middle at 160 and go forward. The third finds the last page, 2,
  // and reports nothing; the tap at 100 goes back to 1.
  ui::testing::tapAt(&root, {200, 18});
  ui::testing::tapAt(&root, {200, 18});
  ui::testing::tapAt(&root, {200, 18});
  ui::testing::tapAt(&root, {100, 18});
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
  pages->setCurrentPage(9);
  EXPECT_EQ(pages->currentPage(), 2);
  // Fewer pages pull the current page back into range, here from 2 to 0.
  pages->setNumberOfPages(1);
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_EQ(ui::PageControl::sizeForNumberOfPages(3).width, 39);
  EXPECT_EQ(pages->dotRect(0).x(), 160 - 3.5);
}

TEST_F(SmallControlsTest, ASwitchFlipsOnATapUnlessDisabled) {
  ui::View root(Rect{0, 0, 100, 100});
  // The zero size is replaced by the switch's own 51 x 31.
  auto* toggle = new ui::Switch(Rect{10, 10, 0, 0});
  root.addSubview(toggle);
  EXPECT_EQ(toggle->size(), (ui::Size{51, 31}));
  int changes = 0;
  toggle->addAction([&](ui::Control&) { ++changes; }, ui::ValueChanged);
  ui::testing::tap(toggle);
  EXPECT_TRUE(toggle->isOn());
  toggle->setEnabled(false);
  ui::testing::tap(toggle);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, 1);
  toggle->setOn(false);
  EXPECT_EQ(changes, 1) << "setting it in code sends nothing";
}

}  // namespace
