#pragma once
// Ad addresses: the size variant of an ad picture and the click link that counts a click and forwards.
#include <string>

#include "api/kit/TSLADModel.h"

namespace hv {

class TSLADStringHelper {
 public:
  // On the ad server, "a.jpg" of a long image becomes "a.jpg.320x50.jpg"; other hosts stay as they are.
  static std::string formatImageURLWithPath(const std::string& path, int dt);
  // base + "clientapi/m/linkAd.do?" + "key=value&" per field, each value escaped as a query component.
  static std::string createAdUrlWithADModel(const TSLADModel& model, const std::string& du);
};

}  // namespace hv
