#pragma once
// A user near the device.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVSurroundUserModel : HVBaseModel {
  std::optional<std::string> distance;  // none when no integer holds it
  std::optional<boost::json::value> gender;
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> isBlack;
  std::optional<boost::json::value> isFriend;
  std::optional<boost::json::value> location;
  std::optional<boost::json::value> nickname;
  std::optional<boost::json::value> status;
  std::string uid;
};

}  // namespace hv
