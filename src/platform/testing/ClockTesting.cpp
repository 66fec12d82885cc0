/*
 * Resets the shared animation clock, then ties both time advances and touch times to it, so that a
 * gesture's length follows simulated time.
 */
#include "platform/testing/ClockTesting.h"

#include "platform/AnimationClock.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/Testing.h"

namespace ui::testing {

void useAnimationClock() {
  auto& clock = AnimationClock::shared();
  clock.reset();
  setTimeAdvancer([](double seconds) { AnimationClock::shared().advance(seconds); });
  TouchDispatcher::shared().setClock([] { return AnimationClock::shared().now(); });
}

}  // namespace ui::testing
