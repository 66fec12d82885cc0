#pragma once
// One conversation.

#include "api/HVMsgModel.h"
#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVPmModel {
  std::string fromUid;  // the other user
  std::optional<boost::json::value> name;
  bool avatarIsfile = false;
  std::optional<boost::json::value> avatar;
  std::optional<boost::json::value> plid;
  std::int64_t hasPrev = 0;
  std::optional<boost::json::value> lastPmId;
  std::string lastUserId;
  std::optional<boost::json::value> lastUserName;
  std::optional<boost::json::value> lastSummary;
  std::optional<boost::json::value> lastDateline;
  std::optional<boost::json::value> toUserId;
  std::int64_t isBlack = 0;
  std::optional<std::string> numberNewMsg;  // unread count in the local table; none when nothing is unread
  std::vector<std::shared_ptr<HVMsgModel>> msgList;
};

}  // namespace hv
