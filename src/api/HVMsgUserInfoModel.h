#pragma once
// The logged-in user as a message-list reply describes that user.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVMsgUserInfoModel {
  std::string uId;
  std::optional<boost::json::value> name;
  std::optional<boost::json::value> avatar;
};

}  // namespace hv
