#pragma once
// A friend that can be mentioned with "@".

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVAtUserModel : HVBaseModel {
  std::optional<boost::json::value> name;
  std::string uid;
};

}  // namespace hv
