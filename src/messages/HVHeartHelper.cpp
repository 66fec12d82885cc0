/*
 * Asks the site for news at a steady pace and lets each reply set the pace of the next requests. A
 * repeating timer calls onRequestHeart(), which queues requestHeart(); the reply goes to the
 * message manager, and then updateHeartTimeInterval() restarts the timer if the site named a new
 * period. The state chooses which of the reply's two periods counts, and inFlight_ keeps requests
 * from overlapping. A second timer sends another request whose answer is not used.
 */
#include "messages/HVHeartHelper.h"

#include <algorithm>

#include "api/HVHeartService.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "framework/HVAppGlobals.h"
#include "messages/HVMessageManager.h"
#include "platform/Timer.h"

namespace hv {

namespace {

int storedInterval() {
  const auto stored = HVUserDefaults::standardUserDefaults().integerForKey(HVUserDefaults::kHeartTimeInterval);
  // A missing, negative or oversized stored value falls back to the default.
  return stored > 0 && stored <= INT32_MAX ? static_cast<int>(stored) : HVHeartHelper::kDefaultIntervalMs;
}

// A period the reply gives, in milliseconds; 0 for none.
int periodOf(const std::optional<boost::json::value>& period) {
  const auto value = period ? integerOf(&*period) : 0;
  // Zero, negative and too large periods all count as none, so the callers keep the pace they
  // have.
  return value > 0 && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

template <class Work, class Finish>
bool queue(const HVOwner& owner, Work work, Finish finish) {
  HVOperationQueue* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return false;  // before start-up made the queue, a tick adds to nothing
  queue->addOperation(HVInvocationOperation::create(owner, std::move(work), std::move(finish)));
  return true;
}

}  // namespace

HVHeartHelper::HVHeartHelper() : timeInterval_(storedInterval()) {}

HVHeartHelper& HVHeartHelper::sharedInstance() {
  static HVHeartHelper helper;
  return helper;
}

void HVHeartHelper::startHeart(int state) {
  // Once closeHeart() has run, a start is ignored.
  if (isClosedHeart_) return;
  heartState_ = state;
  updateHeartTimeInterval();
}

void HVHeartHelper::startHeartTimer() {
  if (auto timer = hearTimer_.lock()) timer->invalidate();
  // Whole seconds; a server period under a second would spin, so it runs at one.
  const double seconds = std::max(1, timeInterval_ / 1000);
  auto timer = ui::Timer::scheduledTimerWithTimeInterval(seconds, true, [](ui::Timer&) {
    HVHeartHelper::sharedInstance().onRequestHeart();
  });
  hearTimer_ = timer;
  // Sends the first request now instead of after a full interval.
  timer->fire();
}

void HVHeartHelper::updateHeartTimeInterval() {
  // No reply has come yet, so the timer starts with the stored or default interval.
  if (!heartModel_) {
    startHeartTimer();
    return;
  }
  const auto& info = heartModel_->externInfoModel;
  if (heartState_ == 0) {
    const int period = info ? periodOf(info->heartPeriod) : 0;
    // An unchanged period must leave the timer alone: a restart fires at once, and its reply would
    // restart it again, leaving no pause between requests.
    if (period == 0 || period == timeInterval_) return;
    // Saved, so the next run starts at this pace.
    HVUserDefaults::standardUserDefaults().setObject(boost::json::value(std::to_string(period)),
                                                     HVUserDefaults::kHeartTimeInterval);
    timeInterval_ = period;
    // closeHeart() sets the state to 0, so a reply that lands after it comes through here; the
    // period is kept but no timer starts.
    if (!isClosedHeart_) startHeartTimer();
  } else if (heartState_ == 1) {
    const int period = info ? periodOf(info->pmPeriod) : 0;
    if (period == 0 || period == timeInterval_) return;
    // Unlike the period for state 0 this one is not saved, so it lasts only for this run.
    timeInterval_ = period;
    startHeartTimer();
  }
}

void HVHeartHelper::closeHeart() {
  if (isClosedHeart_) return;
  if (auto timer = hearTimer_.lock()) timer->invalidate();
  timeInterval_ = kDefaultIntervalMs;
  heartState_ = 0;
  isClosedHeart_ = true;
}

// exchange() sets the flag and returns its old value in one step, so of two calls only one goes
// on.
void HVHeartHelper::onRequestHeart() {
  // One heartbeat at a time: a slow site would otherwise pile them up.
  if (inFlight_.exchange(true)) return;
  const bool queued = queue(
      *owner_, [] { return HVHeartHelper::sharedInstance().requestHeart(); },
      [](std::shared_ptr<HVHeartModel> model) {
        auto& helper = HVHeartHelper::sharedInstance();
        helper.heartModel_ = std::move(model);
        helper.updateHeartTimeInterval();
      });
  // Nothing was queued that could clear the flag later, and leaving it set would block every
  // further heartbeat.
  if (!queued) inFlight_ = false;
}

std::shared_ptr<HVHeartModel> HVHeartHelper::requestHeart() {
  // The reply belongs to the member it was asked for, whoever is logged in when it lands.
  const std::string uid = HVUserData::sharedInstance().currentUid();
  auto model = HVHeartService().getHeartModel();
  HVMessageManager::sharedInstance().handleHeartModel(*model, uid);
  // Cleared before the finish step runs, because that step may restart the timer, whose immediate
  // request would otherwise be dropped.
  inFlight_ = false;
  return model;
}

void HVHeartHelper::startTessalyHeart() {
  if (auto timer = tessalyHearTimer_.lock()) timer->invalidate();
  auto timer = ui::Timer::scheduledTimerWithTimeInterval(kTessalyInterval, true, [](ui::Timer&) {
    queue(
        *HVHeartHelper::sharedInstance().owner_,
        [] {
          HVHeartService().requestTessalyHeartInfo();
          // There is no result to pass on; the null pointer only gives the operation a type, and
          // the finish step ignores it.
          return std::shared_ptr<int>();
        },
        [](std::shared_ptr<int>) {});
  });
  tessalyHearTimer_ = timer;
  timer->fire();
}

double HVHeartHelper::intervalSeconds() const {
  const auto timer = hearTimer_.lock();
  // The pace the timer really runs at, in whole seconds, or 0 when none is running.
  return timer && timer->isValid() ? timer->timeInterval() : 0;
}

void HVHeartHelper::resetForTesting() {
  for (auto* timer : {&hearTimer_, &tessalyHearTimer_}) {
    if (auto alive = timer->lock()) alive->invalidate();
  }
  owner_ = std::make_unique<HVOwner>();
  // Read again from the stored defaults, as the constructor does.
  timeInterval_ = storedInterval();
  heartState_ = 0;
  isClosedHeart_ = false;
  heartModel_.reset();
  inFlight_ = false;
}

}  // namespace hv
