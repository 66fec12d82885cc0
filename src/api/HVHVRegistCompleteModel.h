#pragma once
// The reply of a platform registration or binding.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVHVRegistCompleteModel : HVBaseModel {
  std::string uId;
  std::optional<boost::json::value> userName;
  std::optional<boost::json::value> avatar;
  std::string token;
  std::string secret;
};

}  // namespace hv
