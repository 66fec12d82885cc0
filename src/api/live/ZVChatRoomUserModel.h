#pragma once
// One viewer of a chat room.
#include <string>

namespace hv {

struct ZVChatRoomUserModel {
  std::string userId;  // the live user id as decimal text
  std::string name, icon, forumKey, openId;
};

}  // namespace hv
