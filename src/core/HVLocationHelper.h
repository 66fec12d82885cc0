#pragma once
// Turns the location kit's positions into the device dictionary's coordinates and into one
// callback, the latest caller's.
#include "core/TSLLocationManager.h"

#include <functional>
#include <memory>
#include <mutex>

namespace hv {

class HVLocationHelper {
 public:
  using Callback = std::function<void(std::shared_ptr<const TSLLocationModel>)>;

  // Registered with the kit installed when it is first asked for.
  static HVLocationHelper& sharedInstance();

  explicit HVLocationHelper(TSLLocationManager& kit);
  ~HVLocationHelper();
  HVLocationHelper(const HVLocationHelper&) = delete;
  HVLocationHelper& operator=(const HVLocationHelper&) = delete;

  // Asks for a fix; the callback replaces any earlier one and hears every later position.
  void requestLocationWith(Callback succeed);
  // The kit's report: stores the coordinates and calls back. Without a position the last one known stays.
  void observeLocationInfo(const std::shared_ptr<const TSLLocationModel>& location);

 private:
  TSLLocationManager& kit_;
  std::mutex mutex_;
  Callback succeed_;
};

}  // namespace hv
