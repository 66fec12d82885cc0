#pragma once
// Creates a forum account for a QQ or WeChat identity, or binds the identity to an existing
// account, and stores the resulting login.
#include "api/HVHVRegistCompleteModel.h"

#include <memory>
#include <string>

namespace hv {

class HVRegistCompleteService {
 public:
  // IsQQ is the platform id ("20" QQ, "30" WeChat); Act is "register" or "bind".
  std::shared_ptr<HVHVRegistCompleteModel> PlatformInfoWithUserName(const std::string& userName,
                                                                    const std::string& passWord,
                                                                    const std::string& email, const std::string& sex,
                                                                    const std::string& oauthToken,
                                                                    const std::string& openId,
                                                                    const std::string& IsQQ, const std::string& Act);
};

}  // namespace hv
