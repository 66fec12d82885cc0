/*
 * Turns a composed post or poll into one server request and the answer into a model. Both public
 * methods start from the common body, add the fields of their struct and hand the body to send(),
 * which makes the request and parses the reply. A post packs its fields into a nested JSON text
 * that is escaped as a whole, while a poll puts them straight into the body. Nothing is kept
 * between calls.
 */
#include "api/HVTopicSendService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"

namespace hv {

namespace {

constexpr std::int32_t kSendPostCode = 54;
constexpr std::int32_t kSendPollCode = 103;
constexpr double kSendTimeOut = 60;

// Keeps "absent" apart from "empty": no text stays none instead of becoming an empty string.
std::optional<std::string> escaped(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return stringByURLEncodingStringParameter(*text);
}

// A false flag leaves its key out instead of sending "0". Fields that must be sent either way,
// such as isQuote and overt, are therefore written directly.
void setFlag(json::object& map, bool flag, std::string_view key) {
  if (flag) map[key] = "1";
}

void setNumber(json::object& map, const std::optional<std::int64_t>& number, std::string_view key) {
  if (number) map[key] = *number;
}

// The caller gives a position only when the member attached a place.
void setPosition(json::object& map, const std::optional<std::string>& longitude, const std::optional<std::string>& latitude,
                 const std::optional<std::string>& location) {
  hv_setObject(map, longitude, "longitude");
  hv_setObject(map, latitude, "latitude");
  hv_setObject(map, escaped(location), "location");
}

std::shared_ptr<HVTopicSendReply> send(std::int32_t code, const json::object& body) {
  auto sent = HVHttpRequest::sendOnceWithPath(code, body, kSendTimeOut);
  // Only sent.reply is moved from, so sent.answerLost can still be read below.
  const json::value reply(std::move(sent.reply));
  auto model = std::make_shared<HVTopicSendReply>();
  model->parseBaseDateWithDic(&reply);
  // Copied from the transport result because the reply itself cannot show that an answer went
  // missing.
  model->answerLost = sent.answerLost;
  return model;
}

json::object postFields(const HVTopicPost& post) {
  json::object fields;
  hv_setObject(fields, post.Tid, "tid");
  hv_setObject(fields, post.ReplyId, "replyId");
  fields["isQuote"] = post.IsQuote ? "1" : "0";
  setFlag(fields, post.TopicIsHidden, "isHidden");
  setFlag(fields, post.TopicIsAnonymous, "isAnonymous");
  setFlag(fields, post.TopicIsOnlyAuthor, "isOnlyAuthor");
  hv_setObject(fields, post.TopID, "sortId");
  hv_setObject(fields, post.TypeId, "typeId");
  hv_setObject(fields, post.BoardId, "fid");
  // The free texts are escaped here and then once more with the whole JSON in SendPostWithTopID,
  // so they travel escaped twice; ids and flags are escaped only that second time.
  hv_setObject(fields, escaped(post.Classified), "typeOption");
  hv_setObject(fields, escaped(post.Title), "title");
  hv_setObject(fields, escaped(post.Content), "content");
  // The three parts are passed on independently, but isShowPostion below needs both coordinates: a
  // longitude without a latitude gives "0".
  setPosition(fields, post.Longitude, post.Latitude, post.Location);
  // Tells the server whether a place came with the post (always "1" would claim one).
  fields["isShowPostion"] = post.Longitude && post.Latitude ? "1" : "0";
  // Written even without attachments, then as an empty string.
  fields["aid"] = post.Aid.value_or("");
  return fields;
}

}  // namespace

std::shared_ptr<HVTopicSendReply> HVTopicSendService::SendPostWithTopID(const HVTopicPost& post) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["platType"] = 5;
  hv_setObject(body, post.Act, "act");
  // Boost.JSON reads a brace list of string-keyed pairs as an object, so this gives
  // {"body":{"json":{...}}}. With one brace pair fewer around "json" the inner part would become
  // the array ["json",{...}].
  const json::value wrapper{{"body", {{"json", postFields(post)}}}};
  body["json"] = stringByURLEncodingStringParameter(prettyJson(wrapper));
  return send(kSendPostCode, body);
}

std::shared_ptr<HVTopicSendReply> HVTopicSendService::holvanPulishPollWithBoardId(const HVPollPost& poll) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["platType"] = 5;
  setFlag(body, poll.TopicIsHidden, "isHidden");
  setFlag(body, poll.TopicIsAnonymous, "isAnonymous");
  setFlag(body, poll.TopicIsOnlyAuthor, "isOnlyAuthor");
  hv_setObject(body, poll.BoardId, "boardId");
  hv_setObject(body, poll.classifiedTopID, "classificationTopId");
  hv_setObject(body, poll.ClassifiedclassifiedTypeId, "classificationTypeId");
  hv_setObject(body, escaped(poll.Title), "title");
  hv_setObject(body, escaped(poll.Content), "content");
  setNumber(body, poll.Type, "type");
  setNumber(body, poll.IsVissible, "isVisible");
  // Sent in both cases and as a number, unlike the three flags above, which are the string "1" or
  // left out.
  body["overt"] = poll.IsOvert ? 1 : 0;
  setNumber(body, poll.Expiration, "expiration");
  hv_setObject(body, escaped(poll.PollItems), "pollItem");
  setPosition(body, poll.Longitude, poll.Latitude, poll.Location);
  setNumber(body, poll.R, "r");
  body["aid"] = poll.Aid.value_or("");
  return send(kSendPollCode, body);
}

}  // namespace hv
