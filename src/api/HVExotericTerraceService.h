#pragma once
// Asks the forum whether a QQ or WeChat identity is bound to an account.
#include "api/HVExotericTerraceModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVExotericTerraceService {
 public:
  // platform: "20" QQ, "30" WeChat.
  std::shared_ptr<HVExotericTerraceModel> getExotericTerraceFromQQWithOpenID(const std::string& openId,
                                                                             const std::string& oauthToken,
                                                                             const std::string& platform);
  static std::shared_ptr<HVExotericTerraceModel> dealWithDic(const boost::json::value& reply);
};

}  // namespace hv
