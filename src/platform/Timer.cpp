#include "platform/Timer.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// A repeating timer with no interval would fire for ever within one instant.
constexpr double kMinimumRepeat = 0.0001;
}  // namespace

std::shared_ptr<Timer> Timer::scheduledTimerWithTimeInterval(double interval, bool repeats, Action action) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(action)));
  timer->setFireDate(AnimationClock::shared().now() + timer->interval_);
  return timer;
}

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(repeats ? std::max(interval, kMinimumRepeat) : std::max(interval, 0.0)),
      repeats_(repeats),
      action_(std::move(action)) {}

Timer::~Timer() = default;

void Timer::setFireDate(double date) {
  if (!valid_) {
    return;
  }
  fireDate_ = date;
  arm();
}

void Timer::arm() {
  auto& clock = AnimationClock::shared();
  if (event_ != 0) {
    clock.cancel(event_);
  }
  // The clock's event holds the timer: that is what keeps a scheduled timer alive.
  event_ = clock.schedule(fireDate_, [self = shared_from_this()] { self->fireScheduled(); });
}

void Timer::fireScheduled() {
  event_ = 0;
  if (repeats_) {
    const double now = AnimationClock::shared().now();
    double next = fireDate_ + interval_;
    while (next <= now) {  // a stalled loop skips the missed fires instead of bursting them
      next += interval_;
    }
    fireDate_ = next;
    arm();
  }
  fire();
}

void Timer::fire() {
  if (!valid_) {
    return;
  }
  auto keepAlive = shared_from_this();
  const Action action = action_;  // invalidating drops action_, and the action itself may invalidate
  if (!repeats_) {
    invalidate();
  }
  if (action) {
    action(*this);
  }
}

void Timer::invalidate() {
  if (!valid_) {
    return;
  }
  valid_ = false;
  action_ = nullptr;  // releases what the action captured, which may own this timer
  const auto event = std::exchange(event_, 0);
  if (event != 0) {
    AnimationClock::shared().cancel(event);  // may drop the last owner: touch no member after this
  }
}

}  // namespace ui
