#include "core/MainThread.h"

#include "core/ManualMainThread.h"

#include <atomic>

namespace hv {
namespace {

// Never destroyed: queue threads may still post to it while the process exits.
MainThread& defaultMainThread() {
  static auto* fallback = new ManualMainThread;
  return *fallback;
}

std::atomic<MainThread*>& installed() {
  static std::atomic<MainThread*> current{nullptr};
  return current;
}

}  // namespace

MainThread& MainThread::instance() {
  MainThread* current = installed().load(std::memory_order_acquire);
  return current ? *current : defaultMainThread();
}

void MainThread::setInstance(MainThread* mainThread) {
  installed().store(mainThread, std::memory_order_release);
}

}  // namespace hv
