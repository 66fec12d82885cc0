/*
 * Keeps posted tasks in a mutex-guarded queue that any thread may fill and that is emptied only by
 * runPending(), called directly or in a loop by pumpUntil().
 */
#include "core/ManualMainThread.h"

#include <algorithm>
#include <utility>

namespace hv {

void ManualMainThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
}

std::size_t ManualMainThread::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets tasks run unlocked, so a task may post again without deadlock;
    // what it posts waits for the next batch.
    batch.swap(tasks_);
  }
  for (auto& task : batch) {
    if (task) task();
  }
  return batch.size();
}

bool ManualMainThread::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // Tasks run before the first check of the deadline, so a zero bound still runs one batch.
    runPending();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A short slice lets conditions that change off this thread be seen without a post.
    const auto wake = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    std::unique_lock lock(mutex_);
    posted_.wait_until(lock, wake, [this] { return !tasks_.empty(); });
  }
}

std::size_t ManualMainThread::pendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace hv
