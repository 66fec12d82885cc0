#pragma once
// The chat rooms' bookkeeping on the live server: the chat token, joining, quitting, the viewers and likes.
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVChatRoomUserListModel.h"
#include "api/live/ZVLoginModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

// A like report's answer; `answerLost` when the whole report had left and no answer came: the server may have
// counted it. `unsent` when it never left whole: the server did not.
struct ZVPraiseReply : ZVBaseModel {
  bool answerLost = false;
  bool unsent = false;
};

class ZVChatRoomService {
 public:
  std::shared_ptr<ZVLoginModel> getCommniteToken();
  std::shared_ptr<ZVBaseModel> joinChatRoomWithChatRoomId(const std::string& chatRoomId);
  std::shared_ptr<ZVBaseModel> quitChatRoomWithChatRoomId(const std::string& chatRoomId);
  std::shared_ptr<ZVChatRoomUserListModel> getReferUserListWithChatRoomId(const std::string& chatRoomId);
  // Sent once: a retry after a time-out could count the same likes twice.
  std::shared_ptr<ZVPraiseReply> addPraiseWithChatRoomId(const std::string& chatRoomId, const std::string& number);

  static std::shared_ptr<ZVLoginModel> parseGetCommuniteToken(const boost::json::value& reply);
  static std::shared_ptr<ZVChatRoomUserListModel> parseReferUserListWith(const boost::json::value& reply);
};

}  // namespace hv
