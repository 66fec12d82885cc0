/*
 * Gives the system time unless a test has installed a clock; one mutex guards both replacing that
 * clock and calling it.
 */
#include "core/HVClock.h"

#include <chrono>
#include <mutex>

namespace hv {
namespace {

std::mutex& clockMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<double()>& testClock() {
  static std::function<double()> clock;
  return clock;
}

}  // namespace

double HVClock::now() {
  {
    std::lock_guard lock(clockMutex());
    // Runs with the lock held, so an installed clock must not call HVClock itself: the mutex is
    // not recursive.
    if (testClock()) return testClock()();
  }
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void HVClock::setForTesting(std::function<double()> now) {
  std::lock_guard lock(clockMutex());
  testClock() = std::move(now);
}

}  // namespace hv
