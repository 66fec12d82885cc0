#include "core/MainThread.h"

#include "core/ManualMainThread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace hv {
namespace {

// A task another thread waits on, and how it ended.
struct Waiting {
  std::function<void()> task;
  bool ended = false;
  bool ran = false;
};

// The tasks threads wait on, run in the order asked. A dispatcher that changes ends every one still
// waiting: the main thread that was to run it may be gone.
class WaitingTasks {
 public:
  std::shared_ptr<Waiting> add(const std::function<void()>& task) {
    auto waiting = std::make_shared<Waiting>();
    waiting->task = task;
    std::lock_guard lock(mutex_);
    tasks_.push_back(waiting);
    return waiting;
  }
  bool waitFor(const std::shared_ptr<Waiting>& waiting) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return waiting->ended; });
    return waiting->ran;
  }
  void runAll() {
    for (;;) {
      std::shared_ptr<Waiting> next;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return;
        next = std::move(tasks_.front());
        tasks_.pop_front();
      }
      next->task();
      finish(*next, true);
    }
  }
  void dropAll() {
    std::deque<std::shared_ptr<Waiting>> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(tasks_);
    }
    for (const auto& waiting : dropped) finish(*waiting, false);
  }
  bool empty() {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
  }

 private:
  void finish(Waiting& waiting, bool ran) {
    {
      std::lock_guard lock(mutex_);
      waiting.ended = true;
      waiting.ran = ran;
    }
    ended_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  std::deque<std::shared_ptr<Waiting>> tasks_;
};

WaitingTasks& waitingTasks() {
  static auto* tasks = new WaitingTasks;
  return *tasks;
}

// Hands posts to the installed dispatcher. Posts hold the lock shared, so swapping the
// dispatcher waits until none is inside the old one.
class Dispatcher : public MainThread {
 public:
  void post(std::function<void()> task) override {
    std::shared_lock lock(mutex_);
    (installed_ ? *installed_ : fallback_).post(std::move(task));
  }
  bool isMainThread() const override {
    std::shared_lock lock(mutex_);
    return installed_ && installed_->isMainThread();
  }
  // Queues the waiting task and the turn that runs it under one lock, so a dispatcher that changes
  // meanwhile finds it queued and ends it.
  std::shared_ptr<Waiting> queueWaiting(const std::function<void()>& task) {
    std::shared_lock lock(mutex_);
    if (!installed_) return nullptr;
    auto waiting = waitingTasks().add(task);
    installed_->post([] { waitingTasks().runAll(); });
    return waiting;
  }
  void install(MainThread* mainThread) {
    {
      std::unique_lock lock(mutex_);
      if (installed_ == mainThread) return;
      installed_ = mainThread;
    }
    waitingTasks().dropAll();
  }
  void uninstall(MainThread* mainThread) {
    {
      std::unique_lock lock(mutex_);
      if (installed_ != mainThread) return;
      installed_ = nullptr;
    }
    waitingTasks().dropAll();
  }

 private:
  mutable std::shared_mutex mutex_;
  MainThread* installed_ = nullptr;
  ManualMainThread fallback_;
};

// Never destroyed: queue threads may still post while the process exits.
Dispatcher& dispatcher() {
  static auto* instance = new Dispatcher;
  return *instance;
}

}  // namespace

MainThread& MainThread::instance() { return dispatcher(); }

void MainThread::setInstance(MainThread* mainThread) { dispatcher().install(mainThread); }

void MainThread::retire() { dispatcher().uninstall(this); }

bool MainThread::performAndWait(const std::function<void()>& task) {
  if (dispatcher().isMainThread()) {
    task();
    return true;
  }
  const auto waiting = dispatcher().queueWaiting(task);
  return waiting && waitingTasks().waitFor(waiting);
}

void MainThread::runWaitingTasks() { waitingTasks().runAll(); }

bool MainThread::hasWaitingTasks() { return !waitingTasks().empty(); }

}  // namespace hv
