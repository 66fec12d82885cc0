#pragma once
// The bind reply (live token, secret and user) and the chat token reply (token only).
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVLoginUserModel.h"

#include <optional>
#include <string>

namespace hv {

class ZVLoginModel : public ZVBaseModel {
 public:
  std::string token, secret, isFirst, sina_accessToken, sina_openId;
  std::optional<ZVLoginUserModel> userModel;  // present whenever rs
};

}  // namespace hv
