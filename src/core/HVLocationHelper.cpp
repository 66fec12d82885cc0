#include "core/HVLocationHelper.h"

#include "core/HVDeviceIdentity.h"

namespace hv {

HVLocationHelper& HVLocationHelper::sharedInstance() {
  static HVLocationHelper helper(TSLLocationManager::sharedInstance());
  return helper;
}

HVLocationHelper::HVLocationHelper(TSLLocationManager& kit) : kit_(kit) {
  kit_.addObserver(this, [this](std::shared_ptr<const TSLLocationModel> location) { observeLocationInfo(location); });
}

HVLocationHelper::~HVLocationHelper() { kit_.removeObserver(this); }

void HVLocationHelper::requestLocationWith(Callback succeed) {
  {
    // The kit may answer a known address before requestLocation returns.
    std::lock_guard lock(mutex_);
    succeed_ = std::move(succeed);
  }
  kit_.requestLocation();
}

// Zeros in place of a missing position would send the member to 0°N 0°E: nearby lists would answer for there.
void HVLocationHelper::observeLocationInfo(const std::shared_ptr<const TSLLocationModel>& location) {
  if (location) HVDeviceIdentity::sharedInstance().setPosition(location->lng, location->lat);
  Callback succeed;
  {
    std::lock_guard lock(mutex_);
    succeed = succeed_;
  }
  if (succeed) succeed(location);
}

}  // namespace hv
