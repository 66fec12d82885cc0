#include "core/ManualMainThread.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(MainThreadTest, InstanceIsTheInstalledDispatcherUntilReset) {
  ManualMainThread mine;
  MainThread::setInstance(&mine);
  EXPECT_EQ(&MainThread::instance(), &mine);
  MainThread::setInstance(nullptr);
  EXPECT_NE(&MainThread::instance(), &mine);
  EXPECT_NE(dynamic_cast<ManualMainThread*>(&MainThread::instance()), nullptr);
}

}  // namespace
}  // namespace hv
