#pragma once
// Creates a forum account for a QQ or WeChat identity, or binds the identity to an existing
// account, and stores the resulting login.
#include <boost/json.hpp>
#include <memory>
#include <string>

#include "api/HVHVRegistCompleteModel.h"

namespace hv {

class HVRegistCompleteService {
 public:
  // IsQQ is the platform id ("20" QQ, "30" WeChat); Act is "register" or "bind".
  std::shared_ptr<HVHVRegistCompleteModel> PlatformInfoWithUserName(
      const std::string& userName, const std::string& passWord, const std::string& email, const std::string& sex,
      const std::string& oauthToken, const std::string& openId, const std::string& IsQQ, const std::string& Act);

  // The parse step; stores the login on success.
  static std::shared_ptr<HVHVRegistCompleteModel> platformInfoParseWith(const boost::json::value& reply,
                                                                        const std::string& userName,
                                                                        const std::string& passWord);
};

}  // namespace hv
