/*
 * Plays synthetic taps, presses and drags at tap, long-press and pan recognisers and checks which
 * callbacks fire and which touches still reach the view. The fixture puts a view that logs its
 * touches inside a 320 by 480 root, and recogniser callbacks append to a separate event list.
 * Comparing the two lists shows when a gesture takes a touch away from the view. Tests move time
 * on explicitly, since waiting for a second tap or a long press depends on it.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClock.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"
#include "support/PlatformTest.h"

namespace {

using ui::GestureRecognizer;
using ui::Point;
using ui::Rect;
using ui::View;
using State = GestureRecognizer::State;
namespace kit = ui::testing;

// Records the touches that reach it, so tests see what the recognisers let through.
class TouchLog : public View {
 public:
  using View::View;
  std::vector<std::string> touches;
  void touchesBegan(const ui::Touch&) override { touches.push_back("began"); }
  void touchesEnded(const ui::Touch&) override { touches.push_back("ended"); }
  void touchesCancelled(const ui::Touch&) override { touches.push_back("cancelled"); }
};

class GestureRecognizerTest : public hvtest::PlatformTest {
 protected:
  std::unique_ptr<View> root = std::make_unique<View>(Rect{0, 0, 320, 480});
  // Members initialise in declaration order, so root has to stay declared above this one: the
  // lambda already adds the view to it.
  TouchLog* target = [this] {
    auto* v = new TouchLog(Rect{20, 20, 200, 200});
    root->addSubview(v);
    return v;
  }();
  std::vector<std::string> events;
  // Writes the name and the numeric state, so a long press that begins and ends leaves press:1 and
  // press:3. The name is captured by value because the callback outlives this call.
  GestureRecognizer::Action log(std::string name) {
    return [this, name](GestureRecognizer& g) {
      events.push_back(name + ":" + std::to_string(static_cast<int>(g.state())));
    };
  }
};

TEST_F(GestureRecognizerTest, SingleTapWaitsForTheDoubleTapToFail) {
  auto* doubleTap = new ui::TapGestureRecognizer(target, log("double"));
  doubleTap->setNumberOfTapsRequired(2);
  auto* singleTap = new ui::TapGestureRecognizer(target, log("single"));
  singleTap->requireGestureRecognizerToFail(doubleTap);
  const std::string ended = std::string(":").append(std::to_string(static_cast<int>(State::Ended)));

  kit::tap(target);
  EXPECT_TRUE(events.empty()) << "the single tap waits while a second tap may come";
  kit::advanceTime(0.2);
  EXPECT_TRUE(events.empty());
  // Brings the wait to 0.4 s after the tap; by then the double tap has failed and the single one
  // may end.
  kit::advanceTime(0.2);
  EXPECT_EQ(events, std::vector<std::string>{"single" + ended});

  events.clear();
  kit::tap(target);
  kit::advanceTime(0.1);
  kit::tap(target);
  // The long wait gives a late single tap time to show up; the list must still hold the double tap
  // alone.
  kit::advanceTime(1);
  EXPECT_EQ(events, std::vector<std::string>{"double" + ended});
}

TEST_F(GestureRecognizerTest, LongPressBeginsAfterItsDurationAndTakesTheTouchFromTheView) {
  auto* press = new ui::LongPressGestureRecognizer(target, log("press"));
  press->setMinimumPressDuration(1.0);
  kit::longPress(target, 0.9);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(target->touches, (std::vector<std::string>{"began", "ended"}));

  target->touches.clear();
  // Past the 1.0 s minimum the recogniser begins, and the view's touch finishes as cancelled
  // instead of ended.
  kit::longPress(target, 1.1);
  EXPECT_EQ(events, (std::vector<std::string>{"press:1", "press:3"}));
  EXPECT_EQ(target->touches, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(press->state(), State::Possible) << "reset once the touch is over";
}

TEST_F(GestureRecognizerTest, LongPressFailsWhenTheFingerWanders) {
  new ui::LongPressGestureRecognizer(target, log("press"));
  // Carries the finger 40 points sideways in four steps, too far for a press.
  kit::drag(root.get(), {50, 50}, {90, 50}, 4, 0.1);
  kit::advanceTime(2);
  EXPECT_TRUE(events.empty());
}

TEST_F(GestureRecognizerTest, PanReportsStatesTranslationLocationAndVelocity) {
  Point translation;
  Point velocity;
  Point location;
  auto* pan = new ui::PanGestureRecognizer(target, [&](GestureRecognizer& g) {
    auto& p = static_cast<ui::PanGestureRecognizer&>(g);
    events.push_back(std::to_string(static_cast<int>(p.state())));
    translation = p.translationInView(target);
    velocity = p.velocityInView(target);
    location = p.locationInView(target);
  });
  kit::drag(root.get(), {40, 40}, {140, 90}, 10, 0.01);  // 100 points right, 50 down in a tenth of a second
  // Begin, change and end make three events at least; the checks of front, back and the middle
  // count rely on it.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "1");
  EXPECT_EQ(events.back(), "3");
  EXPECT_EQ(std::count(events.begin(), events.end(), "2"), static_cast<long>(events.size()) - 2);
  EXPECT_EQ(translation, (Point{100, 50}));
  // The finger stops at (140, 90) in the root, and the target's origin is (20, 20), which leaves
  // (120, 70).
  EXPECT_EQ(location, (Point{120, 70}));
  EXPECT_NEAR(velocity.x, 1000, 1);
  EXPECT_NEAR(velocity.y, 500, 1);
  EXPECT_EQ(target->touches, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(pan->state(), State::Possible);
}

// The pan's end resets the tap it failed; the tap must not then take that end as a tap of its own.
TEST_F(GestureRecognizerTest, ADragThatAPanWonEndsNoTapAbove) {
  auto* inner = new View(Rect{0, 0, 200, 200});
  target->addSubview(inner);
  auto* pan = new ui::PanGestureRecognizer(inner, log("pan"));
  auto* tap = new ui::TapGestureRecognizer(target, log("tap"));
  // The second drag starts from whatever state the first one left in both recognisers.
  for (int drag = 0; drag < 2; ++drag) kit::drag(root.get(), {50, 50}, {150, 50}, 10, 0.01);
  EXPECT_EQ(std::count(events.begin(), events.end(), "tap:3"), 0);
  EXPECT_EQ(pan->state(), State::Possible);
  EXPECT_EQ(tap->state(), State::Possible);
  // A plain tap must still be recognised, which shows that the zero count above does not come from
  // a dead recogniser.
  kit::tap(inner);
  EXPECT_EQ(events.back(), "tap:3");
}

TEST_F(GestureRecognizerTest, DelegateCanRefuseTouchesOrTheStart) {
  struct Refuse : ui::GestureRecognizerDelegate {
    bool receive = true;
    bool begin = true;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const ui::Touch&) override { return receive; }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
  } refuse;
  auto* tap = new ui::TapGestureRecognizer(target, log("tap"));
  tap->setDelegate(&refuse);
  refuse.receive = false;
  kit::tap(target);
  refuse.receive = true;
  refuse.begin = false;
  kit::advanceTime(1);
  kit::tap(target);
  kit::advanceTime(1);
  EXPECT_TRUE(events.empty());
  // Both refusals concern the recogniser alone: the view gets each touch whole, with no cancel.
  EXPECT_EQ(target->touches, (std::vector<std::string>{"began", "ended", "began", "ended"}));
  refuse.begin = true;
  kit::tap(target);
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
