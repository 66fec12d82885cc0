#pragma once
// A forum user as the live screens' viewer card shows them.
#include <cstdint>
#include <string>

namespace hv {

struct ZVUserInfoModel {
  bool rs = false;
  std::string userId, userName, userNickname, userIcon, userDescrip, userSex;
  std::int64_t followSize = 0, fanSize = 0;
  bool isFollow = false;
};

}  // namespace hv
