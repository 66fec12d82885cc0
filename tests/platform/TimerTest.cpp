/*
 * Drives timers, delayed calls and frame handlers by moving one shared animation clock by hand,
 * then checks what ran, in what order and at which clock time. No test waits for real time: work
 * comes due only inside advance or finishAnimations. Because the clock is shared by the whole
 * process, the fixture resets it before and after each test, so times in a test count from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AnimationClock.h"
#include "platform/DelayedCall.h"
#include "platform/Timer.h"

namespace {

using ui::AnimationClock;
using ui::DelayedCall;
using ui::Timer;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { clock().reset(); }
  void TearDown() override { clock().reset(); }
  static AnimationClock& clock() { return AnimationClock::shared(); }

  std::vector<double> fires;
  // Notes the clock's time at the moment of firing, so a test can tell a timer run at its due time
  // from one run at the end of a long advance.
  Timer::Action record() {
    return [this](Timer&) { fires.push_back(clock().now()); };
  }
};

TEST_F(TimerTest, OneShotFiresOnceAtItsIntervalThenIsInvalid) {
  // Held weakly: a shared pointer here would keep the timer alive and the expiry check below would
  // fail.
  std::weak_ptr<Timer> weak = Timer::scheduledTimerWithTimeInterval(5, false, record());
  clock().advance(4.9);
  EXPECT_TRUE(fires.empty());
  // Moves from 4.9 to 14.9 in one step, yet the action must see 5.
  clock().advance(10);
  ASSERT_EQ(fires, std::vector<double>{5});
  EXPECT_TRUE(weak.expired()) << "a fired one-shot timer is released by the loop";
}

TEST_F(TimerTest, RepeatingFiresEveryIntervalUntilInvalidated) {
  auto timer = Timer::scheduledTimerWithTimeInterval(4, true, record());
  clock().advance(12.5);
  EXPECT_EQ(fires, (std::vector<double>{4, 8, 12}));
  timer->invalidate();
  clock().advance(20);
  EXPECT_EQ(fires.size(), 3u);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, TimerWhoseFireDateMovesFiresOnceAtTheNewTime) {
  auto timer = Timer::scheduledTimerWithTimeInterval(5, false, record());
  clock().advance(1);
  timer->setFireDate(clock().now() + 5);  // restarted on a page change
  clock().advance(20);
  EXPECT_EQ(fires, std::vector<double>{6});
}

TEST_F(TimerTest, DistantFuturePausesARepeatingTimerUntilItsDateIsSetAgain) {
  auto timer = Timer::scheduledTimerWithTimeInterval(1, true, record());
  clock().advance(1);
  timer->setFireDate(Timer::kDistantFuture);
  clock().advance(10);
  EXPECT_EQ(fires, std::vector<double>{1});
  // The clock stands at 11, so the timer fires at 11.5 and, one interval after that new date, at
  // 12.5; the old whole-second beat is gone.
  timer->setFireDate(clock().now() + 0.5);
  clock().advance(1.6);
  EXPECT_EQ(fires, (std::vector<double>{1, 11.5, 12.5}));
}

TEST_F(TimerTest, ActionMayInvalidateItsOwnTimer) {
  int count = 0;
  std::weak_ptr<Timer> weak = Timer::scheduledTimerWithTimeInterval(0.2, true, [&](Timer& timer) {
    if (++count == 3) {
      timer.invalidate();
    }
  });
  clock().advance(5);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, DelayedCallsRunInTimeThenRequestOrderAndCancelByTarget) {
  std::vector<std::string> calls;
  // Only the addresses of these two serve, as targets to cancel by.
  int owner = 0;
  int other = 0;
  DelayedCall::performAfterDelay(0.2, [&] { calls.push_back("b"); });
  DelayedCall::performAfterDelay(0.1, [&] { calls.push_back("a"); }, &other);
  DelayedCall::performAfterDelay(0.2, [&] { calls.push_back("c"); });
  DelayedCall::performAfterDelay(0.2, [&] { calls.push_back("cancelled"); }, &owner);
  DelayedCall::performAfterDelay(0.0, [&] { calls.push_back("now"); });
  DelayedCall::cancelPreviousPerformRequestsWithTarget(&owner);
  // A step of zero still runs what is already due.
  clock().advance(0);
  EXPECT_EQ(calls, std::vector<std::string>{"now"});
  clock().advance(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "a", "b", "c"}));
}

TEST_F(TimerTest, FrameHandlersTickEachFrameUntilTheyDecline) {
  int ticks = 0;
  double last = 0;
  clock().addFrameHandler([&](double now) {
    last = now;
    // The 30th tick returns false, which ends the handler.
    return ++ticks < 30;
  });
  EXPECT_TRUE(clock().finishAnimations(10));
  EXPECT_EQ(ticks, 30);
  EXPECT_NEAR(last, 30 * AnimationClock::kFrameInterval, 1e-9);

  clock().addFrameHandler([](double) { return true; });
  EXPECT_FALSE(clock().finishAnimations(1)) << "an endless animation stops at the bound";
}

}  // namespace
