#include "core/HVOperationQueue.h"

#include "core/HVSignalStack.h"
#include "core/MainThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace hv {

HVOperationQueue::HVOperationQueue(std::size_t maxConcurrentOperationCount)
    : maxConcurrent_(std::max<std::size_t>(1, maxConcurrentOperationCount)) {}

HVOperationQueue::~HVOperationQueue() {
  waitUntilAllOperationsAreFinished();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (auto& worker : workers_) worker.join();
}

HVOperationQueue& HVOperationQueue::GlobalQueue() {
  // Never destroyed: operations may still be blocked in the network when the process exits.
  static auto* queue = new HVOperationQueue(10);
  return *queue;
}

void HVOperationQueue::addOperation(std::shared_ptr<HVOperation> operation) {
  if (!operation) return;
  std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(operation));
  // Idle workers may not have woken for earlier additions yet, so compare with all waiting.
  if (waiting_.size() > idleWorkers_ && workers_.size() < maxConcurrent_) {
    workers_.emplace_back([this] { workerLoop(); });
  } else {
    workAvailable_.notify_one();
  }
}

void HVOperationQueue::waitUntilAllOperationsAreFinished() {
  const auto finished = [this] { return waiting_.empty() && running_ == 0; };
  std::unique_lock lock(mutex_);
  if (!MainThread::instance().isMainThread()) {
    allDone_.wait(lock, finished);
    return;
  }
  // An operation may be waiting for the main thread: serve it while waiting for the operations.
  while (!finished()) {
    lock.unlock();
    MainThread::runWaitingTasks();
    lock.lock();
    allDone_.wait_for(lock, std::chrono::milliseconds(1), finished);
  }
}

std::size_t HVOperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return waiting_.size() + running_;
}

std::shared_ptr<HVOperation> HVOperationQueue::nextOperation() {
  std::unique_lock lock(mutex_);
  ++idleWorkers_;
  workAvailable_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
  --idleWorkers_;
  if (waiting_.empty()) return nullptr;
  auto operation = std::move(waiting_.front());
  waiting_.pop_front();
  ++running_;
  return operation;
}

void HVOperationQueue::operationDone() {
  std::lock_guard lock(mutex_);
  --running_;
  if (waiting_.empty() && running_ == 0) allDone_.notify_all();
}

void HVOperationQueue::workerLoop() {
  HVSignalStack::installOnThisThread();
  while (auto operation = nextOperation()) {
    try {
      operation->main();
    } catch (...) {
      // One failing operation must not take the worker, and with it the queue, down.
    }
    operation.reset();  // released before it counts as done, as waiters expect
    operationDone();
  }
}

}  // namespace hv
