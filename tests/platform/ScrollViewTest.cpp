/*
 * Drives a ScrollView with simulated drags, wheel events and pinches and checks its offset, its
 * zoom and the order of its delegate calls. The fixture shows 320 x 480 points of a content 3000
 * high and records the calls in a CallLog. A drag moves the offset directly, while deceleration,
 * spring-back and animated changes advance with the shared AnimationClock. Tests therefore look at
 * the state on release first and then call settle to let the motion finish.
 */
#include <QCoreApplication>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClock.h"
#include "platform/ScrollView.h"
#include "platform/testing/TouchSteps.h"
#include "support/PlatformTest.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::ScrollView;
using ui::View;
namespace kit = ui::testing;

// Writes down every delegate call, folding runs of scrollViewDidScroll into one entry.
struct CallLog : ui::ScrollViewDelegate {
  std::vector<std::string> calls;
  View* zoomView = nullptr;
  void add(const std::string& call) {
    // Only didScroll is folded, since its number depends on the steps of the motion. Any other
    // call made twice stays visible as two entries, so the comparisons catch an end reported
    // twice.
    if (call != "didScroll" || calls.empty() || calls.back() != call) {
      calls.push_back(call);
    }
  }
  void scrollViewDidScroll(ScrollView&) override { add("didScroll"); }
  void scrollViewWillBeginDragging(ScrollView&) override { add("willBeginDragging"); }
  void scrollViewWillEndDragging(ScrollView&, Point, Point&) override { add("willEndDragging"); }
  void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
    add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    // The view must still count as dragging while it reports the end of the drag; this is checked
    // in each test that drags or turns the wheel.
    EXPECT_TRUE(s.isDragging());
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { add("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView&) override { add("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("didEndScrollingAnimation"); }
  View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
  void scrollViewDidZoom(ScrollView&) override { add("didZoom"); }
  void scrollViewDidEndZooming(ScrollView&, View*, double) override { add("didEndZooming"); }
};

class ScrollViewTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    scroll->setContentSize({320, 3000});
    // The delegate is set last, so the log begins empty whatever the set-up reports.
    scroll->setDelegate(&log);
  }
  static bool settle() { return ui::AnimationClock::shared().finishAnimations(10); }

  // Declared before the scroll view, which holds a pointer to it: members are destroyed in reverse
  // order, so the log outlives the view.
  CallLog log;
  std::unique_ptr<ScrollView> scroll = std::make_unique<ScrollView>(Rect{0, 0, 320, 480});
};

TEST_F(ScrollViewTest, FlingReportsDelegateCallsInOrderAndDeceleratesOnTheClock) {
  kit::drag(scroll.get(), {160, 400}, {160, 100}, 10, 1.0 / 60);  // 300 points up in a sixth of a second
  const double released = scroll->contentOffset().y;
  EXPECT_NEAR(released, 300, 1);
  EXPECT_TRUE(scroll->isDecelerating());
  ASSERT_TRUE(settle());
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_GT(scroll->contentOffset().y, released + 500) << "momentum carries the content on";
  EXPECT_EQ(log.calls, (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                                 "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
                                                 "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, SlowReleaseStopsWhereItIs) {
  // Ten steps of half a second make 100 points in 5 seconds, or 20 points a second, too slow to
  // carry on. The fling above moves at 1800.
  kit::drag(scroll.get(), {160, 400}, {160, 300}, 10, 0.5);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(log.calls.back(), "didEndDragging");
  EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, PullPastTheTopStretchesHalfAndSpringsBackUnlessBouncesIsOff) {
  scroll->setContentInset({60, 0, 0, 0});
  scroll->setContentOffset({0, -60});
  kit::drag(scroll.get(), {160, 100}, {160, 200}, 10, 0.5);
  // The inset puts the resting offset at -60. Pulling 100 points further counts half, so the
  // offset is -60 - 50 = -110.
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -110}));
  ASSERT_TRUE(settle());
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));

  scroll->setBounces(false);
  kit::drag(scroll.get(), {160, 100}, {160, 200}, 10, 0.5);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));
}

TEST_F(ScrollViewTest, PagingSettlesOnTheNextPage) {
  scroll->setContentSize({320 * 4, 480});
  scroll->setPagingEnabled(true);
  // The swipe covers 80 of 320 points, under the half page of 160, but at 1200 points a second, so
  // speed turns the page. The later drag reaches 370 at 10 points a second and returns to 320.
  kit::drag(scroll.get(), {300, 200}, {220, 200}, 4, 1.0 / 60);  // a quick swipe less than half a page
  ASSERT_TRUE(settle());
  EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
  kit::drag(scroll.get(), {300, 200}, {250, 200}, 10, 0.5);  // a slow short drag falls back
  ASSERT_TRUE(settle());
  EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
}

TEST_F(ScrollViewTest, AnimatedOffsetScrollsFrameByFrameAndEndsOnce) {
  scroll->setContentOffset({0, 1000}, true);
  // Starting the animation moves nothing; the offset changes only as the clock advances.
  EXPECT_EQ(scroll->contentOffset().y, 0);
  ui::AnimationClock::shared().advance(0.15);
  EXPECT_NEAR(scroll->contentOffset().y, 500, 1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(scroll->contentOffset().y, 1000);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"didScroll", "didEndScrollingAnimation"}));

  scroll->scrollRectToVisible({0, 2900, 320, 100}, false);
  // The rectangle ends at 3000, the end of the content, so the offset is 3000 - 480 = 2520.
  EXPECT_EQ(scroll->contentOffset().y, 2520);
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheContentAsAShortDrag) {
  auto wheel = [&](int notches) {
    // Qt reports 120 for one notch of a usual wheel; a negative value scrolls down the content.
    QWheelEvent event({100, 100}, {100, 100}, {}, {0, notches * 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll.get(), &event);
  };
  wheel(-3);
  EXPECT_EQ(scroll->contentOffset().y, 3 * ScrollView::kWheelStep);
  EXPECT_TRUE(scroll->isDragging());
  wheel(10);
  EXPECT_EQ(scroll->contentOffset().y, 0) << "the wheel stops at the edge";
  // Both turns of the wheel belong to one drag, which ends by itself once no wheel event has come
  // for a while. The log shows one beginning and one end, without deceleration.
  kit::advanceTime(0.2);
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"willBeginDragging", "didScroll", "didEndDragging"}));
}

TEST_F(ScrollViewTest, ZoomScalesTheZoomedViewWithinItsLimits) {
  auto* picture = new View(Rect{0, 0, 320, 240});
  scroll->addSubview(picture);
  scroll->setContentSize({320, 240});
  log.zoomView = picture;
  scroll->setMinimumZoomScale(1);
  scroll->setMaximumZoomScale(2);
  // The request for 3 is held to the maximum of 2, and the picture and the content size both
  // double with it.
  scroll->setZoomScale(3);
  EXPECT_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(picture->size(), (ui::Size{640, 480}));
  EXPECT_EQ(scroll->contentSize(), (ui::Size{640, 480}));
  scroll->setZoomScale(1, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(picture->size(), (ui::Size{320, 240}));
  EXPECT_EQ(log.calls.front(), "didZoom");
  EXPECT_EQ(log.calls.back(), "didEndZooming");
}

TEST_F(ScrollViewTest, APinchZoomsAboutTheMiddleWithinTheLimitsAndAPlainViewIgnoresIt) {
  auto* picture = new View(Rect{0, 0, 320, 960});
  scroll->addSubview(picture);
  scroll->setContentSize({320, 960});
  log.zoomView = picture;
  scroll->setMinimumZoomScale(1);
  scroll->setMaximumZoomScale(3);
  scroll->setContentOffset({0, 200});
  // The view's middle is (160, 240), which with an offset of 200 is (160, 440) in the content.
  ui::testing::pinch(scroll.get(), 2);
  EXPECT_EQ(scroll->zoomScale(), 2);
  // The point at the middle (160, 440) stays in the middle: (320, 880) at twice the size.
  EXPECT_NEAR(scroll->contentOffset().x, 320 - 160, 3);
  EXPECT_NEAR(scroll->contentOffset().y, 880 - 240, 3);
  // The factors multiply the present zoom: 2 x 4 = 8 is held to 3, and then 3 x 0.1 = 0.3 is
  // raised to 1.
  ui::testing::pinch(scroll.get(), 4);
  EXPECT_EQ(scroll->zoomScale(), 3) << "the largest zoom holds";
  ui::testing::pinch(scroll.get(), 0.1);
  EXPECT_EQ(scroll->zoomScale(), 1);

  // A pinch over a view without zoom changes nothing.
  View plain(Rect{0, 0, 100, 100});
  ui::testing::pinch(&plain, 2);
  EXPECT_EQ(plain.size(), (ui::Size{100, 100}));
}

}  // namespace
