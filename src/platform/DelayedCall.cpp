/*
 * Starts timers for delayed calls and files them by target address, so that all of one target's
 * pending calls can be cancelled together. The map holds them weakly and does not keep a timer
 * alive.
 */
#include "platform/DelayedCall.h"

#include <map>
#include <vector>

namespace ui {

namespace {
std::multimap<const void*, std::weak_ptr<Timer>>& requestsByTarget() {
  static std::multimap<const void*, std::weak_ptr<Timer>> requests;
  return requests;
}
}  // namespace

std::shared_ptr<Timer> DelayedCall::performAfterDelay(double delay, std::function<void()> call, const void* target) {
  auto timer = Timer::scheduledTimerWithTimeInterval(delay, false, [call = std::move(call)](Timer&) { call(); });
  if (target != nullptr) {
    auto& requests = requestsByTarget();
    // Sweeps out finished timers of every target, so the map does not grow with each call.
    std::erase_if(requests, [](const auto& entry) { return entry.second.expired(); });
    requests.emplace(target, timer);
  }
  return timer;
}

void DelayedCall::cancelPreviousPerformRequestsWithTarget(const void* target) {
  auto& requests = requestsByTarget();
  auto [first, last] = requests.equal_range(target);
  std::vector<std::shared_ptr<Timer>> pending;
  for (auto it = first; it != last; ++it) {
    if (auto timer = it->second.lock()) {
      pending.push_back(std::move(timer));
    }
  }
  // The entries go before any timer is invalidated, so code set off by that finds the map already
  // settled.
  requests.erase(first, last);
  for (const auto& timer : pending) {
    timer->invalidate();
  }
}

}  // namespace ui
