/*
 * Keeps two repeating timers, one for the forum heartbeat and one for the platform's, and each
 * tick queues a request whose reply is ignored here. The timers are held weakly, so they must be
 * invalidated to stop. Closing is one-way: after closeHeart, startHeart does nothing until the
 * helper is reset.
 */
#include "app/HVHeartHelper.h"

#include "api/HVHeartService.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserDefaults.h"
#include "framework/HVAppGlobals.h"
#include "platform/Timer.h"

namespace hv {

namespace {

long storedInterval() {
  const auto stored = HVUserDefaults::standardUserDefaults().integerForKey(HVUserDefaults::kHeartTimeInterval);
  // A missing, zero or negative setting falls back to 60000 ms.
  return stored > 0 ? static_cast<long>(stored) : HVHeartHelper::kDefaultIntervalMs;
}

template <class Work>
void queue(Work work) {
  HVOperationQueue* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return;  // before start-up made the queue, a tick adds to nothing
  static const HVOwner owner;
  queue->addOperation(HVInvocationOperation::create(owner, std::move(work), [](std::shared_ptr<void>) {}));
}

}  // namespace

HVHeartHelper::HVHeartHelper() : intervalMs_(storedInterval()) {}

HVHeartHelper& HVHeartHelper::sharedInstance() {
  static HVHeartHelper helper;
  return helper;
}

void HVHeartHelper::queueForumHeart() {
  queue([]() -> std::shared_ptr<void> { return HVHeartService().getHeartModel(); });
}

void HVHeartHelper::queueTessalyHeart() {
  queue([]() -> std::shared_ptr<void> {
    HVHeartService().requestTessalyHeartInfo();
    return nullptr;
  });
}

void HVHeartHelper::startHeart() {
  if (closed_) return;
  state_ = 0;
  if (auto timer = heartTimer_.lock()) timer->invalidate();
  // The division drops part seconds and the floor keeps the timer from running at 0: 90500 ms
  // gives 90 s, 500 ms gives 1 s.
  auto timer = ui::Timer::scheduledTimerWithTimeInterval(std::max(1L, intervalMs_ / 1000), true,
                                                         [this](ui::Timer&) { queueForumHeart(); });
  heartTimer_ = timer;
  // The first beat goes out now instead of after a full interval.
  timer->fire();
}

void HVHeartHelper::startTessalyHeart() {
  if (auto timer = tessalyTimer_.lock()) timer->invalidate();
  auto timer =
      ui::Timer::scheduledTimerWithTimeInterval(kTessalyInterval, true, [this](ui::Timer&) { queueTessalyHeart(); });
  tessalyTimer_ = timer;
  timer->fire();
}

void HVHeartHelper::closeHeart() {
  if (closed_) return;
  if (auto timer = heartTimer_.lock()) timer->invalidate();
  intervalMs_ = kDefaultIntervalMs;
  state_ = 0;
  closed_ = true;
}

void HVHeartHelper::onRequestHeart() { queueForumHeart(); }

void HVHeartHelper::resetForTesting() {
  // Stopped before the members are overwritten, since the weak pointers are the only way here to
  // reach the old timers.
  for (auto* timer : {&heartTimer_, &tessalyTimer_}) {
    if (auto alive = timer->lock()) alive->invalidate();
  }
  *this = HVHeartHelper();
}

}  // namespace hv
