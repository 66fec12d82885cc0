#pragma once
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Tells the app-builder's push service which site and user a device's push token belongs to.
class HVPushAddDeviceTokenService {
 public:
  // userId: none when nobody is logged in. Synchronous.
  std::shared_ptr<HVBaseModel> addDeviceToken(const std::string& deviceToken, const std::optional<std::string>& userId);
};

}  // namespace hv
