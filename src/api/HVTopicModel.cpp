/*
 * Fills topic rows from the JSON objects of a topic list reply. Both public builders start from
 * commonFields, which reads what the two lists share; the board list then overwrites or adds its
 * own fields, so its changes must come after that call. Each call makes a new shared row and
 * copies text out of the element, keeping no pointer into it.
 */
#include "api/HVTopicModel.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"

namespace hv {

namespace {

// A negative number becomes 0: -1 would otherwise wrap to 18446744073709551615 in the unsigned
// field.
std::uint64_t unsignedOf(const json::value* value) {
  const auto n = integerOf(value);
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

// Fields both lists fill the same way.
std::shared_ptr<HVTopicModel> commonFields(const json::value& element) {
  const auto key = [&](std::string_view k) { return hv_getObjectForKey(element, k); };
  auto topic = std::make_shared<HVTopicModel>();
  topic->boardName = textIfPresent(key("board_name"));
  topic->type = textIfPresent(key("type"));
  topic->title = textIfPresent(key("title"));
  topic->userId = textIfPresent(key("user_id"));
  topic->userNickName = textIfPresent(key("user_nick_name"));
  topic->lastReplyDate = textIfPresent(key("last_reply_date"));
  topic->subject = textIfPresent(key("subject"));
  topic->hits = textOf(key("hits"));
  topic->replies = textOf(key("replies"));
  topic->vote = unsignedOf(key("vote"));
  topic->hot = unsignedOf(key("hot"));
  topic->top = unsignedOf(key("top"));
  topic->essence = unsignedOf(key("essence"));
  topic->fId = textIfPresent(key("board_id"));
  topic->sourceType = "topic";
  topic->sourceId = textIfPresent(key("topic_id"));
  topic->picPath = textIfPresent(key("pic_path"));
  return topic;
}

// Absent text and text that isEmpty accepts both give "", so title and subject are always set in a
// board row, while a user's row can lack them.
std::string blankToEmpty(const std::optional<std::string>& text) {
  return text && !isEmpty(*text) ? *text : std::string();
}

}  // namespace

std::shared_ptr<HVTopicModel> HVTopicModel::fromBoardListDic(const json::value& element) {
  const auto key = [&](std::string_view k) { return hv_getObjectForKey(element, k); };
  auto topic = commonFields(element);
  topic->boardId = topic->fId;
  topic->title = blankToEmpty(topic->title);
  topic->subject = blankToEmpty(topic->subject);
  topic->ratio = textOf(key("ratio"));
  topic->userAvatar = textIfPresent(key("userAvatar"));
  topic->recommendAdd = unsignedOf(key("recommendAdd"));
  topic->isHasRecommendAdd = booleanOf(key("isHasRecommendAdd"));
  if (const auto* images = key("imageList"); images && images->is_array()) {
    for (const auto& image : images->get_array()) {
      // An entry that yields no text is skipped, so imageList can be shorter than the array.
      if (auto address = textIfPresent(&image)) topic->imageList.push_back(std::move(*address));
    }
  }
  topic->forumTopicUrl = textIfPresent(key("sourceWebUrl"));
  topic->gender = textOf(key("gender"));
  topic->special = textIfPresent(key("special"));
  return topic;
}

std::shared_ptr<HVTopicModel> HVTopicModel::fromUserCentDic(const json::value& element) {
  return commonFields(element);
}

}  // namespace hv
