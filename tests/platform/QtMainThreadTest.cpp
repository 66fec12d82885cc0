#include <atomic>
#include <thread>
#include <vector>

#include "platform/AnimationClock.h"
#include "platform/QtMainThread.h"
#include "platform/Timer.h"
#include "support/PlatformTest.h"

namespace {

using namespace std::chrono_literals;

class QtMainThreadTest : public hvtest::PlatformTest {
 protected:
  ui::QtMainThread mainThread;
};

TEST_F(QtMainThreadTest, TasksPostedFromAnyThreadRunOnTheMainThreadInOrder) {
  std::vector<int> order;
  const auto mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      mainThread.post([&, i] {
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
        order.push_back(i);
      });
    }
  });
  worker.join();
  ASSERT_TRUE(ui::QtMainThread::runUntil([&] { return order.size() == 5; }, 5s));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(QtMainThreadTest, NestedRunWaitsForAnAnswerAndGivesUpAtItsBound) {
  bool answered = false;
  bool outerSawAnswer = false;
  mainThread.post([&] {
    // a page script blocked on a confirm: the answer arrives as a later task
    mainThread.post([&] { answered = true; });
    outerSawAnswer = ui::QtMainThread::runUntil([&] { return answered; }, 5s);
  });
  ASSERT_TRUE(ui::QtMainThread::runUntil([&] { return outerSawAnswer; }, 5s));
  EXPECT_FALSE(ui::QtMainThread::runUntil([] { return false; }, 30ms));
}

TEST_F(QtMainThreadTest, RealTimeClockFiresTimersDuringANestedRun) {
  ui::AnimationClock::shared().runInRealTime();
  std::atomic<bool> fired = false;
  auto timer = ui::Timer::scheduledTimerWithTimeInterval(0.02, false, [&](ui::Timer&) { fired = true; });
  EXPECT_TRUE(ui::QtMainThread::runUntil([&] { return fired.load(); }, 5s));
}

}  // namespace
