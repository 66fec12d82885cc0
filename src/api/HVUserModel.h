#pragma once
// One row of a user list.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVUserModel : HVBaseModel {
  std::optional<boost::json::value> credits;
  std::string gender;
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> isBlack;
  std::optional<boost::json::value> isFriend;
  std::optional<boost::json::value> level;
  std::optional<boost::json::value> name;
  std::optional<boost::json::value> status;
  std::string uid;
  std::optional<boost::json::value> signature;
  std::string lastLogin;
  std::string location;
  std::string dateline;
  std::optional<std::string> distance;  // six decimals; none when the reply gives none or 0
};

}  // namespace hv
