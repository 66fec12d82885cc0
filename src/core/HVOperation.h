#pragma once
#include <atomic>

namespace hv {

// One unit of background work run once by an HVOperationQueue.
class HVOperation {
 public:
  HVOperation() = default;
  HVOperation(const HVOperation&) = delete;
  HVOperation& operator=(const HVOperation&) = delete;
  virtual ~HVOperation() = default;

  // Run on one of the queue's threads.
  virtual void main() = 0;

  // The operation's own flag; the queue still runs a cancelled operation and leaves it
  // to main() to honour the flag.
  void cancel() { cancelled_.store(true, std::memory_order_release); }
  bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> cancelled_{false};
};

}  // namespace hv
