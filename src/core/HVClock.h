#pragma once
#include <functional>

namespace hv {

// Wall-clock time for texts relative to now; tests install a fixed clock instead of waiting.
class HVClock {
 public:
  // Seconds since 1970, with fraction.
  static double now();
  // nullptr restores the system clock.
  static void setForTesting(std::function<double()> now);
};

}  // namespace hv
