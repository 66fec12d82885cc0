/*
 * Checks ui::QtMainThread, which queues tasks from worker threads and the main thread and runs
 * them on the main thread in the order they were posted. Its runUntil turns the loop until a
 * condition holds or a time limit passes, and may be called from inside a task. The tasks capture
 * locals of the tests by reference, so the tests wait for them before those locals go.
 */
#include <QCoreApplication>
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
  // The worker is joined before the loop turns once, so this would hang if post waited for its
  // task to run.
  worker.join();
  ASSERT_TRUE(ui::QtMainThread::runUntil([&] { return order.size() == 5; }, 5s));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(QtMainThreadTest, ATaskPostedOnTheMainThreadRunsAtTheNextTurnWhileWorkersPost) {
  std::atomic<bool> stop = false;
  std::vector<std::thread> workers;
  for (int i = 0; i < 3; ++i) {
    workers.emplace_back([&] {
      while (!stop) {
        mainThread.post([] {});
        std::this_thread::sleep_for(20us);  // slower than the main thread drains, so its turns end
      }
    });
  }
  int late = 0;
  for (int turn = 0; turn < 3000; ++turn) {
    bool ran = false;
    mainThread.post([&] { ran = true; });
    QCoreApplication::sendPostedEvents();
    late += ran ? 0 : 1;
    if (!ran) {
      ui::QtMainThread::runUntil([&] { return ran; }, 5s);  // its frame must outlive the task
    }
  }
  stop = true;
  for (auto& worker : workers) {
    worker.join();
  }
  // Runs the empty tasks still queued by the joined workers.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(late, 0);
}

TEST_F(QtMainThreadTest, NestedRunWaitsForAnAnswerAndGivesUpAtItsBound) {
  bool answered = false;
  bool outerSawAnswer = false;
  mainThread.post([&] {
    // a page script blocked on a confirm: the answer arrives as a later task
    mainThread.post([&] { answered = true; });
    // This runs inside the outer runUntil below, so the nested call itself must run the task
    // queued just above.
    outerSawAnswer = ui::QtMainThread::runUntil([&] { return answered; }, 5s);
  });
  ASSERT_TRUE(ui::QtMainThread::runUntil([&] { return outerSawAnswer; }, 5s));
  EXPECT_FALSE(ui::QtMainThread::runUntil([] { return false; }, 30ms));
}

TEST_F(QtMainThreadTest, RealTimeClockFiresTimersDuringANestedRun) {
  // On real time the timer fires from the loop, with no advance of the clock by the test.
  ui::AnimationClock::shared().runInRealTime();
  std::atomic<bool> fired = false;
  auto timer = ui::Timer::scheduledTimerWithTimeInterval(0.02, false, [&](ui::Timer&) { fired = true; });
  EXPECT_TRUE(ui::QtMainThread::runUntil([&] { return fired.load(); }, 5s));
}

}  // namespace
