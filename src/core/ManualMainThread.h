#pragma once
#include "core/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace hv {

// A main thread that runs its tasks only when its owner pumps it. Any thread may post.
class ManualMainThread : public MainThread {
 public:
  ManualMainThread() = default;
  ManualMainThread(const ManualMainThread&) = delete;
  ManualMainThread& operator=(const ManualMainThread&) = delete;
  ~ManualMainThread() override { retire(); }

  void post(std::function<void()> task) override;

  // Runs the tasks queued at the time of the call (not those they post); returns how many ran.
  std::size_t runPending();

  // Runs tasks as they arrive until done() holds or the bound passes; true when done() held.
  // A post wakes it at once; other changes are seen within a few milliseconds.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace hv
