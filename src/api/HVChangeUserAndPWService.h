#pragma once
// Changes the member's avatar and gender, and the password.
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>

#include "api/HVBaseModel.h"

namespace hv {

class HVChangeUserAndPWService {
 public:
  // icon: the address the avatar upload returned; none when the picture did not change.
  std::shared_ptr<HVBaseModel> changeUserInfoWithIcon(const std::optional<std::string>& icon,
                                                      const std::string& gender);
  std::shared_ptr<HVBaseModel> changePassWordWithOldPass(const std::string& oldPass, const std::string& newPass);
  boost::json::value getNetDataWithOldPass(const std::string& oldPass, const std::string& newPass);
  // The parse step of a password change; stores the new password and any new token.
  static std::shared_ptr<HVBaseModel> changePassWordParseWith(const boost::json::value& reply,
                                                              const std::string& newPass);
};

}  // namespace hv
