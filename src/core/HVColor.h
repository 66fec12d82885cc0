#pragma once

namespace hv {

// A colour as red, green, blue and alpha from 0 to 1; the platform layer turns it into its own.
struct HVColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  bool operator==(const HVColor&) const = default;
};

}  // namespace hv
