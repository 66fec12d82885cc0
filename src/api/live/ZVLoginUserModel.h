#pragma once
// The live user a bind reply names.
#include <optional>
#include <string>

namespace hv {

struct ZVLoginUserModel {
  std::optional<std::string> userId;  // nothing when the reply names no user id
  std::string userIcon, userName, userNickname, registerDate, registerSource, userSex, userDescription;
};

}  // namespace hv
