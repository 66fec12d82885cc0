/*
 * Builds each chat room request from the base body plus the room id, posts it by code through
 * ZVHttpRequest and turns the reply map into a model. Joining and quitting keep just the reply's
 * common envelope, while the token and the viewer list go through static parse functions that also
 * work on a reply already at hand. The service holds no state, and its requests block the calling
 * thread until an answer or a failure is in.
 */
#include "api/live/ZVChatRoomService.h"

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVHTTPDictionary.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVReading.h"
#include "core/HVJson.h"

namespace hv {
namespace {

boost::json::object zvChatRoomBody(const std::string& chatRoomId) {
  auto body = ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  body["chatroomId"] = chatRoomId;
  return body;
}

std::shared_ptr<ZVBaseModel> zvChatRoomEnvelope(const boost::json::value& reply) {
  auto model = std::make_shared<ZVBaseModel>();
  model->parseBaseDateWithDic(reply);
  return model;
}

// Keeps the value in the JSON kind it came in, so 12 stays a number and "12" stays a text. A
// missing key, a null, a boolean, an array or a map gives nullopt.
std::optional<boost::json::value> zvChatRoomAsSent(const boost::json::object& map, std::string_view key) {
  const auto* value = map.if_contains(key);
  if (!value || !(value->is_string() || value->is_number())) return std::nullopt;
  return *value;
}

// A viewer's id read as a 64-bit integer and written back as decimal text; empty when it is neither
// a number nor a text.
std::string zvUserIdText(const boost::json::object& user) {
  const auto* id = user.if_contains("userId");
  // std::to_string never gives an empty text, so a missing id has to be caught before it;
  // otherwise it would come out as digits and look like a real viewer.
  if (!id || !(id->is_number() || id->is_string())) return {};
  return std::to_string(integerOf(id));
}

}  // namespace

std::shared_ptr<ZVLoginModel> ZVChatRoomService::getCommniteToken() {
  return parseGetCommuniteToken(
      ZVHttpRequest::requestURLWithPath(ZVAPIGetCommunite, ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody()));
}

std::shared_ptr<ZVBaseModel> ZVChatRoomService::joinChatRoomWithChatRoomId(const std::string& chatRoomId) {
  return zvChatRoomEnvelope(ZVHttpRequest::requestURLWithPath(ZVAPIEnterChatRoom, zvChatRoomBody(chatRoomId)));
}

std::shared_ptr<ZVBaseModel> ZVChatRoomService::quitChatRoomWithChatRoomId(const std::string& chatRoomId) {
  return zvChatRoomEnvelope(ZVHttpRequest::requestURLWithPath(ZVAPIExitChatRoom, zvChatRoomBody(chatRoomId)));
}

std::shared_ptr<ZVChatRoomUserListModel> ZVChatRoomService::getReferUserListWithChatRoomId(
    const std::string& chatRoomId) {
  return parseReferUserListWith(
      ZVHttpRequest::requestURLWithPath(ZVAPISearchChatRoomUser, zvChatRoomBody(chatRoomId)));
}

std::shared_ptr<ZVPraiseReply> ZVChatRoomService::addPraiseWithChatRoomId(const std::string& chatRoomId,
                                                                         const std::string& number) {
  auto body = ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  // The room id travels under "videoId" here, not under "chatroomId" as in the requests built by
  // zvChatRoomBody.
  body["videoId"] = chatRoomId;
  body["num"] = number;
  const auto sent = ZVHttpRequest::sendOnceWithPath(ZVAPIAddPraise, body, 30);
  auto model = std::make_shared<ZVPraiseReply>();
  model->parseBaseDateWithDic(sent.reply);
  // A lost answer and an unsent report both come back with the same network-failure envelope, so
  // these two flags are what lets the caller tell them apart.
  model->answerLost = sent.answerLost;
  model->unsent = sent.unsent;
  return model;
}

std::shared_ptr<ZVLoginModel> ZVChatRoomService::parseGetCommuniteToken(const boost::json::value& reply) {
  auto model = std::make_shared<ZVLoginModel>();
  model->parseBaseDateWithDic(reply);
  if (model->rs) model->token = zvText(model->resultMap(), "token");
  return model;
}

std::shared_ptr<ZVChatRoomUserListModel> ZVChatRoomService::parseReferUserListWith(const boost::json::value& reply) {
  auto model = std::make_shared<ZVChatRoomUserListModel>();
  model->parseBaseDateWithDic(reply);
  // A refused reply leaves the viewer list empty and the three numbers unset, which readers can
  // tell from a room that reports 0.
  if (!model->rs) return model;
  const auto& result = model->resultMap();
  for (const auto* user : zvObjects(result, "users")) {
    // Filled by position, in the order ZVChatRoomUserModel declares its fields. All five are
    // strings, so the compiler would not notice two of them swapped.
    model->usersArr.push_back({zvUserIdText(*user), zvText(*user, "name"),
                               zvText(*user, "icon"), zvText(*user, "forumKey"), zvText(*user, "openId")});
  }
  model->count = zvChatRoomAsSent(result, "count");
  model->praiseNumber = zvChatRoomAsSent(result, "praiseNumber");
  model->onlineNumber = zvChatRoomAsSent(result, "onlineNumber");
  return model;
}

}  // namespace hv
