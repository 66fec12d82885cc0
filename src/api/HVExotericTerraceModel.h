#pragma once
// Whether a QQ or WeChat identity is bound to a forum account, and that account when it is.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVExotericTerraceModel : HVBaseModel {
  std::optional<boost::json::value> registerNum;  // non-zero: not bound yet
  std::optional<boost::json::value> openId;
  std::optional<boost::json::value> oauthToken;
  std::string uId;
  std::optional<boost::json::value> userName;
  std::optional<boost::json::value> avatar;
  std::optional<boost::json::value> token;
  std::optional<boost::json::value> secret;
  std::string platformId;  // the platform asked about ("20" QQ, "30" WeChat), set by the login helper
};

}  // namespace hv
