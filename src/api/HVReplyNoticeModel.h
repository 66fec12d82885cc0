/*
 * Plain data for one notice, on top of the envelope fields of HVBaseModel. Ids and the read flag
 * are plain strings, while content fields are optional JSON values.
 */
#pragma once
// One reply or mention notice.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVReplyNoticeModel : HVBaseModel {
  std::string boardId;
  std::string boardName;
  // Optional JSON can hold a value of whatever type, so readers must check both presence and type.
  std::optional<boost::json::value> icon;
  std::string isRead;
  std::optional<std::string> repliedDate;  // relative time text
  std::optional<boost::json::value> replyContent;
  std::optional<boost::json::value> replyNickName;
  std::string replyRemindId;
  std::optional<boost::json::value> replyUrl;
  std::optional<boost::json::value> topicContent;
  std::string topicId;
  std::optional<boost::json::value> topicSubject;
  std::optional<boost::json::value> topicUrl;
  std::string userId;
};

}  // namespace hv
