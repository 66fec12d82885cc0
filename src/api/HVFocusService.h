#pragma once
// Follows, unfollows, blacklists or un-blacklists one user.
#include "api/HVBaseModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVFocusService {
 public:
  // 2 unfollow, 3 black, 4 delblack; 1 and any other number follow.
  std::shared_ptr<HVBaseModel> requestWithUid(const std::string& uid, int type);
  boost::json::value requestWithUid(const std::string& uid, const std::string& typeStr);
  static std::shared_ptr<HVBaseModel> parseDataWithDic(const boost::json::value& reply);
};

}  // namespace hv
