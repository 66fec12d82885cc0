#pragma once
// The viewers of a chat room; the chat client also makes one for a single viewer joining or leaving.
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVChatRoomUserModel.h"

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hv {

class ZVChatRoomUserListModel : public ZVBaseModel {
 public:
  std::vector<ZVChatRoomUserModel> usersArr;
  // As sent, a text or a number; readers take the integer.
  std::optional<boost::json::value> count, praiseNumber, onlineNumber;
};

}  // namespace hv
