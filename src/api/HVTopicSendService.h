#pragma once
#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// A new topic or a reply, as the composer hands it over. The position is given only when
// the member attached a place.
struct HVTopicPost {
  std::optional<std::string> TopID;       // classification top id (sort id)
  std::optional<std::string> TypeId;      // classification type id
  std::optional<std::string> Classified;  // the classified-topic values as JSON text
  std::optional<std::string> BoardId;
  std::optional<std::string> Title;       // none for a reply
  std::optional<std::string> Content;     // the content items as JSON text
  std::optional<std::string> Longitude;
  std::optional<std::string> Latitude;
  std::optional<std::string> Location;
  std::optional<std::string> Aid;         // attachment ids joined by ","
  bool TopicIsHidden = false;
  bool TopicIsAnonymous = false;
  bool TopicIsOnlyAuthor = false;
  std::optional<std::string> Act;         // "new" or "reply"
  std::optional<std::string> Tid;         // the topic replied to
  std::optional<std::string> ReplyId;     // the post quoted
  bool IsQuote = false;
};

// A poll topic.
struct HVPollPost {
  std::optional<std::string> BoardId;
  std::optional<std::string> classifiedTopID;
  std::optional<std::string> ClassifiedclassifiedTypeId;
  std::optional<std::string> Title;
  std::optional<std::string> Content;
  std::optional<std::int64_t> Type;        // the most choices one ballot may make
  std::optional<std::int64_t> IsVissible;
  std::optional<std::int64_t> Expiration;  // days
  bool IsOvert = true;
  std::optional<std::string> PollItems;    // [{"itemName": ...}] as JSON text
  std::optional<std::string> Longitude;
  std::optional<std::string> Latitude;
  std::optional<std::string> Location;
  std::optional<std::int64_t> R;
  std::optional<std::string> Aid;
  bool TopicIsHidden = false;
  bool TopicIsAnonymous = false;
  bool TopicIsOnlyAuthor = false;
};

// The server's answer to a post; `answerLost` when the whole post had gone out and no answer came back, so the
// site may have stored it.
struct HVTopicSendReply : HVBaseModel {
  bool answerLost = false;
};

// Publishes a topic or reply (request code 54, its fields as one escaped JSON form field)
// and a poll topic (request code 103, flat form fields). Checks nothing and keeps no
// state; a send is never repeated after a time-out.
class HVTopicSendService {
 public:
  static std::shared_ptr<HVTopicSendReply> SendPostWithTopID(const HVTopicPost& post);
  static std::shared_ptr<HVTopicSendReply> holvanPulishPollWithBoardId(const HVPollPost& poll);
};

}  // namespace hv
