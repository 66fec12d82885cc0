#pragma once

namespace ui::testing {

// Puts the test kit on the animation clock: the clock starts again at zero by hand, advanceTime() moves it
// (firing timers, delayed calls and animation frames) and touches are stamped with its time.
void useAnimationClock();

}  // namespace ui::testing
