/*
 * Carries a registration's login fields, mostly as optional JSON values that a reader must turn
 * into text before storing.
 */
#pragma once
// The reply of a registration.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVRegistServiceModel : HVBaseModel {
  std::optional<boost::json::value> token;
  std::optional<boost::json::value> secret;
  std::string uid;
  std::optional<boost::json::value> avatar;
  std::optional<boost::json::value> userName;
};

}  // namespace hv
