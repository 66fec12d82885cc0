#include "core/ManualMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
  while (working > 0) {
    auto mine = std::make_unique<ManualMainThread>();
    MainThread::setInstance(mine.get());
    mine->runPending();
  }
  for (auto& worker : workers) worker.join();
}

}  // namespace
}  // namespace hv
