/*
 * These tests step the shared animation clock by hand and read back what a view shows between
 * steps. A block handed to Animation runs at once, its setters record end values, and the getters
 * go on returning the value in flight until the clock moves. Completions arrive as a bool, true
 * for a run that reached its end and false for one that was cut short. Further tests cover scroll
 * views, layout inside a block, which views a block keeps, and keyed animations added to a view by
 * name.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/ScrollView.h"
#include "platform/View.h"
#include "support/PlatformTest.h"

namespace {

using ui::Animation;
using ui::AnimationClock;
using ui::Rect;
using ui::View;

// Completions made by record() write into the fixture through its this pointer, so they may run
// only while the fixture is alive.
class AnimationTest : public hvtest::PlatformTest {
 protected:
  static void advance(double seconds) { AnimationClock::shared().advance(seconds); }
  // For a rotation m11 is the cosine and m12 the sine, so atan2 gives the angle. Its range ends at
  // pi on both sides, so a half turn can read as plus or minus pi.
  static double rotationOf(const View& v) { return std::atan2(v.transform().m12(), v.transform().m11()); }
  // The length of the matrix's first row, which is 1 for a pure rotation. Blending the entries of
  // identity and a half turn one by one would bring it to 0 halfway, which is the squashing the
  // transform test rules out.
  static double scaleOf(const View& v) { return std::hypot(v.transform().m11(), v.transform().m12()); }

  std::unique_ptr<View> view = std::make_unique<View>(Rect{0, 0, 100, 50});
  std::vector<bool> completions;
  // Results are appended rather than stored, so comparing the whole vector also catches a
  // completion that runs twice.
  Animation::Completion record() {
    return [this](bool finished) { completions.push_back(finished); };
  }
};

TEST_F(AnimationTest, BlockMovesFrameAndAlphaFrameByFrameThenCompletesOnce) {
  Animation::animateWithDuration(
      0.4, 0, {ui::AnimationCurve::Linear},
      [&] {
        view->setFrame({100, 0, 200, 50});
        view->setAlpha(0);
      },
      record());
  EXPECT_EQ(view->frame(), (Rect{0, 0, 100, 50})) << "the move starts from where the view was";
  // Half of the 0.4 seconds on a linear curve: x goes 0 to 100 and shows 50, the width goes 100 to
  // 200 and shows 150, alpha shows 0.5.
  advance(0.2);
  EXPECT_NEAR(view->x(), 50, 0.01);
  EXPECT_NEAR(view->w(), 150, 0.01);
  EXPECT_NEAR(view->alpha(), 0.5, 0.01);
  EXPECT_TRUE(completions.empty());
  // The total of 0.45 overshoots the duration, so the exact comparisons below also prove that
  // values stop at their end instead of running past it.
  advance(0.25);
  EXPECT_EQ(view->frame(), (Rect{100, 0, 200, 50}));
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AnimationTest, DelayHoldsTheStartAndEaseInOutIsHalfwayAtHalfTime) {
  Animation::animateWithDuration(0.3, 0.5, {}, [&] { view->setY(300); }, record());
  // Still inside the 0.5 second delay, so y has not moved.
  advance(0.45);
  EXPECT_EQ(view->y(), 0);
  // The first term uses up the delay and the second is half of the 0.3 second run. A symmetric
  // ease curve passes its midpoint there, giving 150 of 300.
  advance(0.05 + 0.15);
  EXPECT_NEAR(view->y(), 150, 0.5);
  advance(0.2);
  EXPECT_EQ(view->y(), 300);
  EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AnimationTest, InterruptedAnimationsReportUnfinished) {
  Animation::animateWithDuration(0.3, [&] { view->setX(100); }, record());
  advance(0.1);
  Animation::animateWithDuration(0.3, [&] { view->setX(0); }, record());  // turns back from where it is
  // Read after the second block has taken over: x must still be partway, neither back at 0 nor
  // jumped to 100.
  const double turnedAt = view->x();
  EXPECT_GT(turnedAt, 0);
  EXPECT_LT(turnedAt, 100);
  advance(0.1);
  view->setX(42);  // a plain set wins over the running animation
  // Long enough for both animations to have ended had they lived, so a late write to x or an extra
  // completion would show up below.
  advance(0.5);
  EXPECT_EQ(view->x(), 42);
  EXPECT_EQ(completions, (std::vector<bool>{false, false}));
}

TEST_F(AnimationTest, TransformTurnsThroughItsRotationInsteadOfSquashing) {
  Animation::animateWithDuration(0.18, 0, {ui::AnimationCurve::Linear},
                                 [&] { view->setTransform(ui::makeRotation(std::numbers::pi)); });
  advance(0.09);
  EXPECT_NEAR(rotationOf(*view), std::numbers::pi / 2, 0.05);
  EXPECT_NEAR(scaleOf(*view), 1, 1e-6);
  advance(0.1);
  // The sign is dropped because a half turn may come out of atan2 as either pi or -pi.
  EXPECT_NEAR(std::abs(rotationOf(*view)), std::numbers::pi, 1e-6);
}

TEST_F(AnimationTest, EmptyBlockCompletesAfterItsTimeAndNoAnimationKeepsChangesImmediate) {
  // With nothing to move, the completion still waits for the full duration instead of running at
  // once.
  Animation::animateWithDuration(0.5, [] {}, record());
  advance(0.4);
  EXPECT_TRUE(completions.empty());
  advance(0.1);
  EXPECT_EQ(completions, std::vector<bool>{true});

  Animation::animateWithDuration(0.5, [&] {
    view->setX(10);
    // Alpha takes its value immediately even though the call is nested in an animating block,
    // while x from the same block stays at its start until the clock moves.
    Animation::performWithoutAnimation([&] { view->setAlpha(0.3); });
  });
  EXPECT_EQ(view->alpha(), 0.3);
  EXPECT_EQ(view->x(), 0);
}

TEST_F(AnimationTest, ScrollViewOffsetAndInsetAnimateInsideBlocks) {
  struct Counter : ui::ScrollViewDelegate {
    int scrolls = 0;
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
  } counter;
  ui::ScrollView scroll(Rect{0, 0, 320, 480});
  scroll.setContentSize({320, 2000});
  // The counter is declared before the scroll view and so is destroyed after it, which keeps this
  // pointer valid for the scroll view's whole life.
  scroll.setDelegate(&counter);
  Animation::animateWithDuration(0.3, [&] {
    scroll.setContentInset({60, 0, 0, 0});
    scroll.setContentOffset({0, -60});
  });
  EXPECT_EQ(scroll.contentInset().top, 0);
  EXPECT_TRUE(AnimationClock::shared().finishAnimations(1));
  EXPECT_EQ(scroll.contentInset().top, 60);
  EXPECT_EQ(scroll.contentOffset().y, -60);
  EXPECT_GT(counter.scrolls, 5) << "the offset moves frame by frame, telling the delegate each time";
}

// A pull list's header closes the top of the inset while its footer closes the bottom: both ends hold.
TEST_F(AnimationTest, ABlockChangingPartOfAMovingValueKeepsTheEndAnotherBlockGaveTheRest) {
  ui::ScrollView scroll(Rect{0, 0, 320, 480});
  scroll.setContentInset({60, 0, 40, 0});
  Animation::animateWithDuration(0.3, [&] { scroll.setContentInset({0, 0, 40, 0}); });
  Animation::animateWithDuration(0.3, [&] { view->setX(90); });
  advance(0.1);
  const double topShown = scroll.contentInset().top;
  Animation::animateWithDuration(0.5, [&] {
    // The inset read here holds the top in flight, not its end of 0. Writing it back unchanged
    // must not make that halfway value the new end, or the top would stop at topShown.
    ui::EdgeInsets inset = scroll.contentInset();
    inset.bottom = 0;
    scroll.setContentInset(inset);
  });
  EXPECT_EQ(scroll.contentInset().top, topShown) << "the move goes on from what was shown";
  EXPECT_EQ(scroll.contentInset().bottom, 40);
  // This brings view's own 0.3 seconds to a close, while the inset still has most of its new 0.5
  // seconds to go.
  advance(0.2);
  EXPECT_EQ(view->x(), 90) << "an animation the block did not touch keeps its own time";
  EXPECT_TRUE(AnimationClock::shared().finishAnimations(1));
  EXPECT_EQ(scroll.contentInset(), (ui::EdgeInsets{0, 0, 0, 0}));
}

// A screen's window holds hundreds of views; a block reads only the ones it moves, not every view of the window.
TEST_F(AnimationTest, ABlockKeepsOnlyTheViewsItChangesAmongMany) {
  View window(Rect{0, 0, 320, 480});
  std::vector<View*> rows;
  for (int i = 0; i < 300; ++i) {
    rows.push_back(new View(Rect{0, i * 44.0, 320, 44}));
    window.addSubview(rows.back());
  }
  Animation::animateWithDuration(0.3, [&] { rows[3]->setX(40); });
  advance(0.1);
  std::vector<std::size_t> kept;
  Animation::animateWithDuration(0.3, [&] {
    // Row 3 is still moving from the earlier block, so the count starts at 1 before this block has
    // changed anything.
    kept.push_back(Animation::watchedViewCount());
    rows[7]->setAlpha(0.5);
    rows[7]->setX(10);
    // Row 7 was changed twice but counts once.
    kept.push_back(Animation::watchedViewCount());
    Animation::animateWithDuration(0.2, [&] {
      rows[9]->setY(0);
      // The inner block counts row 3, still moving, and row 9. Row 7 belongs to the outer block
      // and is left out, so this is 2 and not 3.
      kept.push_back(Animation::watchedViewCount());
    });
    kept.push_back(Animation::watchedViewCount());
  });
  EXPECT_EQ(kept, (std::vector<std::size_t>{1, 2, 2, 3}))
      << "the view still moving, then the one changed; an inner block keeps its own";
  EXPECT_EQ(Animation::watchedViewCount(), 0u);
  for (int i : {3, 7, 9}) EXPECT_TRUE(Animation::isAnimating(*rows[static_cast<std::size_t>(i)])) << i;
  EXPECT_FALSE(Animation::isAnimating(*rows[8]));
}

// What a block moves though it was not set directly inside it, and what it leaves alone.
TEST_F(AnimationTest, BlocksMoveViewsLaidOutInsideThemButNotViewsMadeThere) {
  struct Bar : View {
    View* child = nullptr;
    // Uses the width at the time layout runs and needs child to be set by then.
    void layoutSubviews() override { child->setFrame({0, 0, w(), 20}); }
  } bar;
  bar.setFrame({0, 0, 100, 40});
  bar.child = new View(Rect{0, 0, 100, 20});
  bar.addSubview(bar.child);
  auto* still = new View(Rect{0, 20, 10, 10});
  bar.addSubview(still);
  View* made = nullptr;
  // Resized before the block, so the bar itself does not animate; the child catches up from 100 to
  // 200 when layout runs inside the block.
  bar.setW(200);
  Animation::animateWithDuration(0.4, 0, {ui::AnimationCurve::Linear}, [&] {
    bar.layoutIfNeeded();
    made = new View(Rect{0, 0, 10, 10});
    bar.addSubview(made);
    made->setX(80);
    // Puts the start at 50, so the later set to 90 is halfway at 70. Starting from the original 0
    // would give 45.
    Animation::performWithoutAnimation([&] { still->setX(50); });
    still->setX(90);
  });
  advance(0.2);
  EXPECT_NEAR(bar.child->w(), 150, 0.01) << "laid out inside the block: the new width grows in";
  EXPECT_EQ(made->x(), 80) << "made inside the block: nowhere to move from";
  EXPECT_NEAR(still->x(), 70, 0.01) << "moves on from where the change without animation put it";
}

// A block resizing a view takes its autoresizing subviews along frame by frame and leaves them at its new size,
// whichever of the two was made first: they were put back in the order they lay in memory, and a subview put back
// before its view kept the difference for good.
TEST_F(AnimationTest, AnAutoresizingSubviewFollowsTheViewABlockResizes) {
  for (const bool subviewFirst : {false, true}) {
    SCOPED_TRACE(subviewFirst ? "the subview made first" : "the view made first");
    auto first = std::make_unique<View>(Rect{0, 0, 100, 100});
    auto second = std::make_unique<View>(Rect{0, 0, 100, 100});
    View& box = subviewFirst ? *second : *first;
    // Ownership leaves the unique_ptr before the view becomes a subview; the box stays with its
    // own pointer and goes at the end of the pass.
    View* inside = (subviewFirst ? first : second).release();
    inside->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    box.addSubview(inside);
    // The vector belongs to the fixture and would otherwise carry the first pass's result into the
    // second.
    completions.clear();
    Animation::animateWithDuration(
        0.4, 0, {ui::AnimationCurve::Linear},
        [&] {
          box.setFrame({0, 0, 100, 200});
        },
        record());
    EXPECT_EQ(inside->h(), 100);
    advance(0.2);
    // The box is at 150 halfway from 100 to 200, and the flexible height hands the same growth to
    // the subview.
    EXPECT_NEAR(inside->h(), 150, 0.01);
    advance(0.25);
    EXPECT_EQ(inside->frame(), (Rect{0, 0, 100, 200}));
    EXPECT_EQ(completions, std::vector<bool>{true});
  }
}

TEST_F(AnimationTest, KeyframesFollowTheirTimesAndFillForwardsOrRestore) {
  view->setCenter({50, 100});
  std::vector<bool> stops;
  ui::KeyframeAnimation drop;
  drop.keyPath = "position.y";
  drop.values = {{100}, {40}, {200}};
  // Fractions of the duration, one for each value: y reaches 40 at 0.4 seconds and 200 at 1
  // second.
  drop.keyTimes = {0, 0.4, 1};
  drop.duration = 1;
  drop.removedOnCompletion = false;
  drop.didStop = [&](bool finished) { stops.push_back(finished); };
  Animation::addAnimation(*view, "Drop", drop);
  advance(0.4);
  EXPECT_NEAR(view->centerY(), 40, 0.01);
  EXPECT_EQ(Animation::animationKeys(*view), std::vector<std::string>{"Drop"});
  advance(0.7);
  EXPECT_NEAR(view->centerY(), 200, 0.01) << "not removed: the last value stays";
  EXPECT_EQ(stops, std::vector<bool>{true});

  drop.removedOnCompletion = true;
  drop.didStop = nullptr;
  // The view is still held at 200 by the first animation when this one is added, so 200 is what
  // comes back, not the centre of 100 set at the top.
  Animation::addAnimation(*view, "UP", drop);
  advance(1.1);
  EXPECT_NEAR(view->centerY(), 200, 0.01) << "removed: the view shows where it was when the animation was added";
}

TEST_F(AnimationTest, SpinnerTurnsForeverUntilRemoved) {
  Animation::addRotation(*view, "spinner", 1.5);
  // Ten full turns and a quarter at 1.5 seconds a turn; the whole turns cancel out and leave pi /
  // 2.
  advance(1.5 * 10.25);
  EXPECT_NEAR(rotationOf(*view), std::numbers::pi / 2, 0.02);
  EXPECT_TRUE(Animation::isAnimating(*view));
  Animation::removeAnimation(*view, "spinner");
  EXPECT_FALSE(Animation::isAnimating(*view));
  EXPECT_TRUE(view->transform().isIdentity());
}

}  // namespace
