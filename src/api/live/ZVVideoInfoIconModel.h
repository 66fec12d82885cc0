#pragma once
// One photo of a video that is off the air.
#include <string>

namespace hv {

struct ZVVideoInfoIconModel {
  std::string url;
  std::string date;  // milliseconds since 1970
};

}  // namespace hv
