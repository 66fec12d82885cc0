#pragma once
// The reply of a login or account switch.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVLoginServiceModel : HVBaseModel {
  std::string isValidation;  // "1": the server wants a phone check first
  std::optional<boost::json::value> token;
  std::optional<boost::json::value> secret;
  std::string uid;
  std::optional<boost::json::value> avatar;
};

}  // namespace hv
