#pragma once
#include "core/HVOperation.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {

// Runs added operations on its own threads, at most maxConcurrentOperationCount at once,
// starting them in the order added. Threads are made on demand and kept.
class HVOperationQueue {
 public:
  explicit HVOperationQueue(std::size_t maxConcurrentOperationCount);
  HVOperationQueue(const HVOperationQueue&) = delete;
  HVOperationQueue& operator=(const HVOperationQueue&) = delete;
  // Lets every added operation finish, then stops the threads.
  ~HVOperationQueue();

  // The process-wide queue that server work runs on (at most 10 at once). It lives for the
  // whole run; tests call waitUntilAllOperationsAreFinished() between cases.
  static HVOperationQueue& GlobalQueue();

  void addOperation(std::shared_ptr<HVOperation> operation);
  // Blocks until nothing is waiting or running. Not to be called from one of its operations. On the main
  // thread it runs meanwhile what operations wait on there (MainThread::performAndWait).
  void waitUntilAllOperationsAreFinished();

  std::size_t maxConcurrentOperationCount() const { return maxConcurrent_; }
  std::size_t operationCount() const;  // waiting plus running

 private:
  void workerLoop();
  std::shared_ptr<HVOperation> nextOperation();
  void operationDone();

  const std::size_t maxConcurrent_;
  mutable std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable allDone_;
  std::deque<std::shared_ptr<HVOperation>> waiting_;
  std::size_t running_ = 0;
  std::size_t idleWorkers_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace hv
