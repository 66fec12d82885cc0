#pragma once
#include <functional>
#include <memory>

#include "platform/Timer.h"

namespace ui {

// Calls run later on the main loop, on the animation clock, optionally filed under a target so an object can
// cancel all it asked for (for example when it goes away).
class DelayedCall {
 public:
  static std::shared_ptr<Timer> performAfterDelay(double delay, std::function<void()> call,
                                                  const void* target = nullptr);
  static void cancelPreviousPerformRequestsWithTarget(const void* target);
};

}  // namespace ui
