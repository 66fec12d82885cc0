/*
 * The first tests hold operations at a gate to measure how many a queue runs at once. The others
 * follow an invocation operation: main() calls the method, then posts the finish block to the main
 * thread, where it runs once the test pumps. Some go through a queue; others call main() directly,
 * which keeps every step on the test's thread. The last tests tie completions to an owner, so that
 * they do nothing once it is gone.
 */
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/ManualMainThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using namespace std::chrono_literals;

// Counts how many operations run at once; each waits at a gate the test opens.
class Gate {
 public:
  // Counts the caller in, records the peak and blocks until the gate is open. Waiting releases the
  // mutex, so further operations can enter and be counted meanwhile.
  void enter() {
    std::unique_lock lock(mutex_);
    ++running_;
    maxRunning_ = std::max(maxRunning_, running_);
    // The test and the blocked operations wait on the same condition, so waking just one could
    // wake an operation and leave the test asleep.
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --running_;
  }
  // Returns false after ten seconds, so a queue that starts too few operations fails the test
  // instead of hanging it.
  bool waitForRunning(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return running_ >= count; });
  }
  // The gate stays open, so operations that start later pass without waiting.
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int maxRunning() {
    std::lock_guard lock(mutex_);
    return maxRunning_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int running_ = 0;
  int maxRunning_ = 0;
  bool open_ = false;
};

// Keeps only a reference, so the gate must outlive the operation. The tests wait for the queue to
// finish before their gate goes out of scope.
class GateOperation : public HVOperation {
 public:
  explicit GateOperation(Gate& gate) : gate_(gate) {}
  void main() override { gate_.enter(); }

 private:
  Gate& gate_;
};

struct Service {
  std::shared_ptr<std::string> answer(int n) { return std::make_shared<std::string>("answer " + std::to_string(n)); }
};

class HVInvocationOperationTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setInstance(&main_); }
  // The order matters: once the queue is idle no worker can post any more, then the remaining
  // blocks run, and only then is the main thread taken away.
  void TearDown() override {
    HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    main_.runPending();
    MainThread::setInstance(nullptr);
  }

  // The service is passed weakly, so a waiting operation does not keep it alive. The number is
  // captured by value because the method runs later.
  static std::shared_ptr<HVInvocationOperation> answerOperation(std::weak_ptr<Service> service, int n,
                                                               std::function<void(std::shared_ptr<std::string>)> done) {
    return HVInvocationOperation::create<Service, std::string>(
        std::move(service), [n](Service& s) { return s.answer(n); }, std::move(done));
  }

  ManualMainThread main_;
};

TEST(HVOperationQueueTest, GlobalQueueRunsTenAtOnceAndNoMore) {
  auto& queue = HVOperationQueue::GlobalQueue();
  EXPECT_EQ(queue.maxConcurrentOperationCount(), 10u);
  Gate gate;
  // With 25 operations and a limit of ten, 15 have to wait. The count below includes running and
  // waiting ones.
  for (int i = 0; i < 25; ++i) queue.addOperation(std::make_shared<GateOperation>(gate));
  ASSERT_TRUE(gate.waitForRunning(10));
  EXPECT_EQ(queue.operationCount(), 25u);
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  // The peak is read after all 25 have run, so it also covers those started once the gate was
  // open.
  EXPECT_EQ(gate.maxRunning(), 10);
  EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(HVOperationQueueTest, SmallQueueKeepsItsLimit) {
  // Declared before the queue and so destroyed after it, as the queued operations refer to it.
  Gate gate;
  HVOperationQueue queue(2);
  for (int i = 0; i < 6; ++i) queue.addOperation(std::make_shared<GateOperation>(gate));
  ASSERT_TRUE(gate.waitForRunning(2));
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(gate.maxRunning(), 2);
}

TEST_F(HVInvocationOperationTest, FinishRunsOnThePumpingThreadWithTheResult) {
  auto service = std::make_shared<Service>();
  std::shared_ptr<std::string> got;
  std::thread::id finishedOn;
  HVOperationQueue::GlobalQueue().addOperation(answerOperation(service, 7, [&](auto result) {
    got = result;
    finishedOn = std::this_thread::get_id();
  }));
  // The finish block runs inside this call on the test's own thread, so the captured variables
  // need no lock.
  ASSERT_TRUE(main_.pumpUntil([&] { return got != nullptr; }, 10s));
  EXPECT_EQ(*got, "answer 7");
  EXPECT_EQ(finishedOn, std::this_thread::get_id());
}

TEST_F(HVInvocationOperationTest, FinishBlocksRunInTheOrderTheOperationsEnded) {
  auto service = std::make_shared<Service>();
  std::vector<std::string> order;
  // With one operation at a time they end in the order they were added, which makes the expected
  // list certain.
  HVOperationQueue serial(1);
  for (int n = 0; n < 5; ++n) {
    serial.addOperation(answerOperation(service, n, [&](auto result) { order.push_back(*result); }));
  }
  serial.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(order.empty()) << "nothing runs before the main thread is pumped";
  main_.runPending();
  EXPECT_EQ(order, (std::vector<std::string>{"answer 0", "answer 1", "answer 2", "answer 3", "answer 4"}));
}

TEST_F(HVInvocationOperationTest, GoneTargetSkipsTheCallAndFinishesWithNothing) {
  auto service = std::make_shared<Service>();
  bool called = false;
  bool finished = false;
  // Starts with a value, so the null checked at the end can only come from the finish block.
  std::shared_ptr<std::string> got = std::make_shared<std::string>("unchanged");
  auto operation = HVInvocationOperation::create<Service, std::string>(
      service,
      [&](Service& s) {
        called = true;
        return s.answer(1);
      },
      [&](auto result) {
        finished = true;
        got = result;
      });
  // Drops the last strong reference before the operation runs. The method is then skipped, but the
  // finish block still runs, with null.
  service.reset();
  operation->main();
  main_.runPending();
  EXPECT_FALSE(called);
  EXPECT_TRUE(finished);
  EXPECT_EQ(got, nullptr);
}

TEST_F(HVInvocationOperationTest, OutcomesWithoutAModel) {
  auto service = std::make_shared<Service>();
  // A method that throws and one that returns nothing look the same to the finish block: it runs
  // once with null. A cancelled operation does not call it at all.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<std::string>(Service&)> method;
    bool cancel;
    bool expectFinish;
  };
  const Case cases[] = {
      {"throwing method finishes with nothing", [](Service&) -> std::shared_ptr<std::string> {
         // main() is called directly below, so it has to catch this itself or the exception would
         // leave the loop.
         throw std::runtime_error("broken reply");
       }, false, true},
      {"method returning nothing", [](Service&) { return std::shared_ptr<std::string>(); }, false, true},
      {"cancelled before running", [](Service& s) { return s.answer(2); }, true, false},
  };
  for (const auto& c : cases) {
    int finishes = 0;
    std::shared_ptr<std::string> got = std::make_shared<std::string>("unset");
    auto operation = HVInvocationOperation::create<Service, std::string>(service, c.method, [&](auto result) {
      ++finishes;
      got = result;
    });
    if (c.cancel) operation->cancel();
    operation->main();
    main_.runPending();
    EXPECT_EQ(finishes, c.expectFinish ? 1 : 0) << c.name;
    if (c.expectFinish) {
      EXPECT_EQ(got, nullptr) << c.name;
    }
  }
}

TEST_F(HVInvocationOperationTest, WithoutFinishBlockOnlyTheCallRuns) {
  auto service = std::make_shared<Service>();
  std::atomic<bool> called{false};
  auto operation = HVInvocationOperation::create<Service, std::string>(
      service,
      [&](Service& s) {
        called = true;
        return s.answer(3);
      },
      nullptr);
  // With no finish block, nothing is posted to the main thread.
  operation->main();
  EXPECT_TRUE(called);
  EXPECT_EQ(main_.pendingCount(), 0u);
}

// A screen that writes into itself from its completions; deleting it makes a write a use after free.
struct Screen {
  // Completions bound to this owner run only while it exists, and it goes with the screen.
  HVOwner owner;
  std::string shown;
};

TEST_F(HVInvocationOperationTest, CompletionOfAGoneOwnerDoesNothingButTheWorkIsDone) {
  auto screen = std::make_unique<Screen>();
  std::atomic<int> calls{0};
  auto operation = HVInvocationOperation::create(
      screen->owner,
      [&calls] {
        ++calls;
        return std::make_shared<std::string>("saved");
      },
      [s = screen.get()](std::shared_ptr<std::string> result) { s->shown = *result; });
  // The work runs now and queues its completion, which holds a bare pointer to the screen. The
  // screen is deleted before the pump, so only the owner check stops the write.
  operation->main();
  screen.reset();
  // The queued block still runs and is counted; it just skips the completion.
  EXPECT_EQ(main_.runPending(), 1u);
  EXPECT_EQ(calls, 1) << "a write the screen started is not dropped";
}

TEST_F(HVInvocationOperationTest, OwnedCompletionRunsWhileTheOwnerLives) {
  Screen screen;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      screen.owner, [] { return std::make_shared<std::string>("page 1"); },
      [&screen](auto result) { screen.shown = *result; }));
  ASSERT_TRUE(main_.pumpUntil([&] { return !screen.shown.empty(); }, 10s));
  EXPECT_EQ(screen.shown, "page 1");
}

TEST_F(HVInvocationOperationTest, GuardedCompletionPostedToTheMainThreadDiesWithItsOwner) {
  auto screen = std::make_unique<Screen>();
  // The guarded function can be called directly while the owner lives. The task posted below
  // carries its own copy, which outlasts the screen and then does nothing.
  auto show = screen->owner.guard([s = screen.get()](const std::string& text) { s->shown = text; });
  show("first");
  EXPECT_EQ(screen->shown, "first");
  MainThread::instance().post([show] { show("late"); });
  screen.reset();
  EXPECT_EQ(main_.runPending(), 1u);
}

}  // namespace
}  // namespace hv
