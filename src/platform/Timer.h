#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "platform/AnimationClock.h"

namespace ui {

// A main-loop timer on the animation clock. A scheduled timer stays alive until it is invalidated (a one-shot
// timer invalidates itself after firing), so callers may keep only a weak reference.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Action = std::function<void(Timer&)>;
  static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

  static std::shared_ptr<Timer> scheduledTimerWithTimeInterval(double interval, bool repeats, Action action);

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  void fire();  // runs the action now; a one-shot timer is then done
  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }

  // Seconds on the animation clock. Moving it reschedules the timer; kDistantFuture pauses it.
  double fireDate() const { return fireDate_; }
  void setFireDate(double date);

 private:
  Timer(double interval, bool repeats, Action action);
  void arm();
  void fireScheduled();

  double interval_;
  bool repeats_;
  Action action_;
  bool valid_ = true;
  double fireDate_ = 0;
  AnimationClock::Id event_ = 0;
};

}  // namespace ui
