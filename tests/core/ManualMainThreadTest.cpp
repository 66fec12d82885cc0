/*
 * Exercises a main-thread dispatcher that a test pumps by hand, together with the static
 * MainThread calls that route work to whichever dispatcher is installed. Posted tasks, from
 * whatever thread, wait in the dispatcher until the test thread pumps it, so the tests can check
 * counts between the post and the run. The installed dispatcher is process-wide state: the later
 * tests swap it with setInstance and end with none installed, either by clearing it or by
 * destroying the one that is current.
 */
#include "core/ManualMainThread.h"

#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using namespace std::chrono_literals;

TEST(ManualMainThreadTest, RunsTasksInPostOrderOnlyWhenPumped) {
  ManualMainThread main;
  std::vector<int> ran;
  for (int i = 0; i < 3; ++i) main.post([&ran, i] { ran.push_back(i); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(main.runPending(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(ManualMainThreadTest, TaskPostedByATaskWaitsForTheNextPump) {
  ManualMainThread main;
  int ran = 0;
  main.post([&] {
    ++ran;
    main.post([&] { ++ran; });
  });
  // The pump returns how many tasks it ran: the 1 queued when it began. The nested post stays
  // behind, so a task that keeps posting itself cannot hold one pump forever.
  EXPECT_EQ(main.runPending(), 1u);
  EXPECT_EQ(main.pendingCount(), 1u);
  EXPECT_EQ(main.runPending(), 1u);
  EXPECT_EQ(ran, 2);
}

TEST(ManualMainThreadTest, PumpUntilRunsPostsFromOtherThreads) {
  ManualMainThread main;
  std::atomic<int> ran{0};
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) main.post([&] { ++ran; });
  });
  // The condition turns true only after all five tasks have run on this thread, so the worker has
  // made its last post by then and the join cannot block for long.
  EXPECT_TRUE(main.pumpUntil([&] { return ran == 5; }, 5s));
  worker.join();
}

TEST(ManualMainThreadTest, PumpUntilGivesUpAtItsBound) {
  ManualMainThread main;
  EXPECT_FALSE(main.pumpUntil([] { return false; }, 20ms));
}

TEST(MainThreadTest, PostsGoToTheInstalledDispatcherUntilItIsRemovedOrGone) {
  int ran = 0;
  ManualMainThread other;
  {
    ManualMainThread mine;
    MainThread::setInstance(&mine);
    MainThread::instance().post([&] { ++ran; });
    EXPECT_EQ(mine.runPending(), 1u);
    MainThread::setInstance(&other);
    MainThread::instance().post([&] { ++ran; });
    EXPECT_EQ(mine.pendingCount(), 0u);
    EXPECT_EQ(other.pendingCount(), 1u);
    // Installed again so that it is destroyed while current. The other dispatcher stays alive with
    // 1 task pending, which would become 2 if the post after this block fell back to it.
    MainThread::setInstance(&mine);
  }
  // The installed one went: later results are dropped, not handed to a freed dispatcher.
  MainThread::instance().post([&] { ++ran; });
  EXPECT_EQ(other.pendingCount(), 1u);
  EXPECT_EQ(ran, 1);
}

// Threads that keep posting while dispatchers come and go never reach a destroyed one.
TEST(MainThreadTest, ADispatcherMayGoWhileWorkersPost) {
  std::atomic<int> working{4};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      for (int n = 0; n < 20000; ++n) MainThread::instance().post([] {});
      --working;
    });
  }
  // Each pass destroys its dispatcher while it is still installed and four threads are posting.
  // Tasks are not counted, since those posted between two dispatchers are dropped.
  while (working > 0) {
    auto mine = std::make_unique<ManualMainThread>();
    MainThread::setInstance(mine.get());
    mine->runPending();
  }
  for (auto& worker : workers) worker.join();
}


TEST(MainThreadTest, PerformAndWaitRunsAtOnceOnTheMainThreadAndWaitsElsewhere) {
  ManualMainThread main;
  MainThread::setInstance(&main);
  std::vector<std::string> order;
  EXPECT_TRUE(MainThread::performAndWait([&] { order.push_back("inline"); }));
  EXPECT_EQ(main.pendingCount(), 0u) << "the main thread never queues to itself";

  std::atomic<bool> returned{false};
  std::thread worker([&] {
    // The worker blocks here until the pump below has run the block. That puts "main" before
    // "worker after" and also keeps the two threads from writing to the unlocked vector at once.
    const bool ran = MainThread::performAndWait([&] { order.push_back("main"); });
    order.push_back(ran ? "worker after" : "dropped");
    returned = true;
  });
  ASSERT_TRUE(main.pumpUntil([&] { return returned.load(); }, 5s));
  worker.join();
  EXPECT_EQ(order, (std::vector<std::string>{"inline", "main", "worker after"}));
  MainThread::setInstance(nullptr);
}

// A main thread that waits for the queue serves the operations that wait on it; a dispatcher that goes
// releases whoever still waits, and without one nothing waits at all.
TEST(MainThreadTest, WaitingWorkersAreServedByAQueueWaitAndReleasedWhenTheDispatcherGoes) {
  HVOperationQueue queue(2);
  std::atomic<int> ran{0};
  {
    ManualMainThread main;
    MainThread::setInstance(&main);
    const HVOwner owner;
    for (int i = 0; i < 2; ++i) {
      queue.addOperation(HVInvocationOperation::create(
          owner,
          [&]() -> std::shared_ptr<int> {
            MainThread::performAndWait([&] { ++ran; });
            return nullptr;
          },
          [](std::shared_ptr<int>) {}));
    }
    // Both operations block until this very thread runs their blocks, so a wait that did not also
    // pump the dispatcher would deadlock.
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 2);

    std::atomic<bool> waiting{false}, result{true};
    std::thread worker([&] {
      waiting = true;
      result = MainThread::performAndWait([&] { ++ran; });
    });
    while (!waiting || !MainThread::hasWaitingTasks()) std::this_thread::yield();
    // The loop above has seen a waiting task, so the removal meets a worker that is truly blocked.
    // Its call returns false and its block never runs, which leaves the count at 2.
    MainThread::setInstance(nullptr);
    worker.join();
    EXPECT_FALSE(result);
  }
  EXPECT_FALSE(MainThread::performAndWait([&] { ++ran; }));
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace hv
