#include "core/MainThread.h"

#include "core/ManualMainThread.h"

#include <atomic>

namespace hv {
namespace {

MainThread& defaultMainThread() {
  static ManualMainThread fallback;
  return fallback;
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
