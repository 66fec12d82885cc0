/*
 * Drives a slip navigation controller inside a ui::Window with synthetic touches and a stepped
 * clock, and checks when a rightward drag pops the top screen. The fixture leaves one root
 * controller on the stack, so a stack size of 2 means one pushed screen. Tests push, drag, call
 * settle() to let the slide finish, and then compare the stack and the offsets. Two tests look at
 * the picture underneath while the finger is still down, and cancel the touch before they end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/HVAppGlobals.h"
#include "framework/HVSlipNavigationController.h"
#include "platform/ImageView.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {
namespace {

class SlipNavigationTest : public ScreenSiteTest {
 protected:
  void SetUp() override {
    ScreenSiteTest::SetUp();
    window_ = std::make_unique<ui::Window>();
    nav_ = std::make_shared<hv::HVSlipNavigationController>(std::make_shared<ui::ViewController>());
    nav_->setNavigationBarHidden(true, false);
    window_->setRootViewController(nav_);
    window_->makeKeyAndVisible();
    settle();
  }
  void TearDown() override {
    // The window goes first while nav_ still holds the controller, so the root outlives the window
    // that shows it.
    window_.reset();
    nav_.reset();
    ScreenSiteTest::TearDown();
  }
  void settle() {
    // One second of test time is meant to outlast a slide. Without this wait a following push
    // would fall inside the running slide and be ignored.
    ui::testing::advanceTime(1);
    ui::testing::pumpEvents();
  }
  void push() {
    nav_->pushViewController(std::make_shared<ui::ViewController>(), true);
    settle();
  }
  // A finger that, once the pan has begun, moves `distance` points right and lifts.
  void dragBy(double distance) {
    auto& touches = ui::TouchDispatcher::shared();
    touches.begin(*window_, {100, 300});
    ui::testing::advanceTime(1.0 / 60);
    // This move only uses up the start distance, so the next one alone makes up the drag:
    // dragBy(50) tests a travel of exactly 50 points.
    touches.move({100 + ui::PanGestureRecognizer::kStartDistance, 300});
    ui::testing::advanceTime(1.0 / 60);
    touches.move({100 + ui::PanGestureRecognizer::kStartDistance + distance, 300});
    touches.end({100 + ui::PanGestureRecognizer::kStartDistance + distance, 300});
    settle();
  }
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<hv::HVSlipNavigationController> nav_;
};

TEST_F(SlipNavigationTest, APushWhileAPushSlidesInIsIgnored) {
  auto first = std::make_shared<ui::ViewController>();
  nav_->pushViewController(first, true);
  nav_->pushViewController(std::make_shared<ui::ViewController>(), true);  // the second tap of a double tap
  settle();
  // Two controllers are the root and first; the second push was dropped, not queued until the
  // slide ended.
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  EXPECT_EQ(nav_->topViewController(), first.get());
  push();
  EXPECT_EQ(nav_->viewControllers().size(), 3u) << "once the slide is over, pushes go on";
}

TEST_F(SlipNavigationTest, ADragOfMoreThanFiftyPointsPops) {
  push();
  // The limit is exclusive: 50 points slide back and leave two screens, 51 pop down to the root.
  dragBy(50);
  EXPECT_EQ(nav_->viewControllers().size(), 2u);
  EXPECT_EQ(nav_->view()->x(), 0);
  EXPECT_FALSE(nav_->isMoving());
  dragBy(51);
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_EQ(nav_->view()->x(), 0);
  EXPECT_TRUE(nav_->backgroundView()->isHidden());
}

TEST_F(SlipNavigationTest, ThePictureUnderneathSlidesInAsTheScreenLeaves) {
  push();
  auto& touches = ui::TouchDispatcher::shared();
  touches.begin(*window_, {100, 300});
  touches.move({110, 300});
  // At zero travel the mask is at 0.4 and the picture 120 points to the left; at the full width of
  // 375 the picture has reached 0.
  EXPECT_DOUBLE_EQ(nav_->blackMask()->alpha(), 0.4);
  EXPECT_DOUBLE_EQ(nav_->lastScreenShotView()->x(), -120);
  EXPECT_FALSE(nav_->lastScreenShotView()->image().isNull());
  touches.move({110 - 40, 300});  // left of the start: stays at 0
  EXPECT_EQ(nav_->view()->x(), 0);
  touches.move({110 + 1000, 300});  // past the edge: stops at the screen width
  EXPECT_EQ(nav_->view()->x(), 375);
  EXPECT_NEAR(nav_->lastScreenShotView()->x(), 0, 1e-9);
  // A cancelled touch never pops, even with the view at 375, far beyond the 50 points that would
  // count on a lift.
  touches.cancel();
  settle();
  EXPECT_EQ(nav_->view()->x(), 0);
  EXPECT_EQ(nav_->viewControllers().size(), 2u);
}

TEST_F(SlipNavigationTest, NoDragOnTheRootOrWhenSwitchedOff) {
  dragBy(200);
  EXPECT_EQ(nav_->view()->x(), 0);
  // The background view is still null here, so the refused drag on the root did not even set up
  // the picture.
  EXPECT_EQ(nav_->backgroundView(), nullptr);
  push();
  nav_->setCanDragBack(*nav_->topViewController(), false);
  dragBy(200);
  EXPECT_EQ(nav_->viewControllers().size(), 2u);
}

// A screen that switches the drag off while it is up, as the composer does, and leaves as its screens do.
class DragOffScreen : public ui::ViewController {
 protected:
  void viewWillAppear(bool animated) override {
    ui::ViewController::viewWillAppear(animated);
    // The cast gives null when the screen sits in no navigation controller or in one of another
    // type, and the switch is then left alone.
    if (auto* slip = dynamic_cast<hv::HVSlipNavigationController*>(navigationController())) {
      slip->setCanDragBack(*this, false);
    }
  }
};

TEST_F(SlipNavigationTest, AScreenThatSwitchedTheDragOffTakesTheSwitchWithItHoweverItLeaves) {
  struct Road {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<Road> roads = {
      {"back, sliding", [&] { nav_->popViewControllerAnimated(true); }},
      {"back at once", [&] { nav_->popViewControllerAnimated(false); }},
      {"back to the root", [&] { nav_->popToRootViewControllerAnimated(true); }},
      {"replaced", [&] { nav_->setViewControllers({nav_->viewControllers().front()}, true); }},
  };
  // Each round starts and ends with the root alone. The stack goes 1, 2, 3 with the two pushes, 2
  // after the first drag, stays 2 on the second, then 1 after leaving; the last push and drag go
  // to 2 and back to 1.
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    nav_->pushViewController(std::make_shared<DragOffScreen>(), true);
    settle();
    push();
    dragBy(200);
    ASSERT_EQ(nav_->viewControllers().size(), 2u) << "a screen above it drags back";
    dragBy(200);
    ASSERT_EQ(nav_->viewControllers().size(), 2u) << "no drag while it is on top";
    road.leave();
    settle();
    ASSERT_EQ(nav_->viewControllers().size(), 1u);
    push();
    dragBy(200);
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << "the next screen drags back";
  }
}

// As a topic page with its input open under the reply composer it opened: each screen keeps its own switch.
TEST_F(SlipNavigationTest, AScreenUnderAnotherThatSwitchedTheDragOffKeepsItsOwnSwitchOff) {
  push();
  // A raw pointer is enough because it is only compared while this screen is still on the stack.
  ui::ViewController* under = nav_->topViewController();
  nav_->setCanDragBack(*under, false);
  nav_->pushViewController(std::make_shared<DragOffScreen>(), true);
  settle();
  nav_->popViewControllerAnimated(true);
  settle();
  dragBy(200);
  ASSERT_EQ(nav_->topViewController(), under);
  nav_->popViewControllerAnimated(true);
  settle();
  push();
  dragBy(200);
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

// Pictured as the drag starts, not when it was covered: what changed underneath meanwhile shows.
TEST_F(SlipNavigationTest, ThePictureBeneathADragShowsTheScreenUnderneathAsItIsNow) {
  auto under = std::make_shared<ui::ViewController>();
  under->view()->setBackgroundColor(ui::Color::fromRGB255(255, 0, 0));
  // Pushed without animation, so no slide is running when push() covers it straight away.
  nav_->pushViewController(under, false);
  push();
  under->view()->setBackgroundColor(ui::Color::fromRGB255(0, 0, 255));
  auto& touches = ui::TouchDispatcher::shared();
  touches.begin(*window_, {100, 300});
  touches.move({110, 300});
  const QImage picture = nav_->lastScreenShotView()->image().pixels();
  ASSERT_FALSE(picture.isNull());
  // Blue was set after the screen was covered, so a picture kept from the moment of the push would
  // still be red here.
  EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(0, 0, 255));
  touches.cancel();
  settle();
}

}  // namespace
}  // namespace hvtest
