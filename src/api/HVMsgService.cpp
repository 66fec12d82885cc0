/*
 * Turns private-message requests into service calls and their JSON replies into models, and
 * combines server data with the local message table. Each request method returns the raw reply,
 * and a matching parse method fills a model from it, stopping early when the envelope reports no
 * success. The conversation list also takes unread counts from HVMsgDBHelper and keeps its last
 * good reply in the user defaults, under a key made from the user id. Pages of one conversation
 * come from the local table alone and pass through no envelope.
 */
#include "api/HVMsgService.h"

#include "api/HVServiceSupport.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"

namespace hv {

namespace {
constexpr std::int32_t kMessageSendCode = 63;
constexpr std::int32_t kSessionListCode = 73;
constexpr std::int32_t kPmListCode = 117;
// The server reads this text as it stands; it is not strict JSON.
constexpr std::string_view kSessionListJson = "{'page':1,'pageSize': 100}";

using S = HVServiceSupport;

// Puts the request text into the common body as one string field, so the server receives JSON text
// inside JSON, not a nested object. The caller chooses the retry rule, because repeating a read
// and repeating a send have different results.
boost::json::value requestWithField(std::int32_t code, std::string_view field, std::string_view text,
                                    HVRetry retry) {
  auto body = S::commonBody();
  body[field] = text;
  return S::request(code, body, retry);
}

// Builds one row of the conversation list. The partner's id is stored twice: as text in fromUid,
// which the count lookup needs, and as the reply gave it in toUserId. A partner without an entry
// in countDic keeps the default numberNewMsg.
std::shared_ptr<HVPmModel> conversationFromSession(const boost::json::value& element,
                                                   const std::map<std::string, std::string>& countDic) {
  auto pm = std::make_shared<HVPmModel>();
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  pm->fromUid = textOf(key("toUserId"));
  pm->name = asSent(key("toUserName"));
  pm->avatar = asSent(key("toUserAvatar"));
  pm->isBlack = integerOf(key("toUserIsBlack"));
  pm->plid = asSent(key("plid"));
  pm->lastPmId = asSent(key("pmid"));
  pm->lastUserId = textOf(key("lastUserId"));
  pm->lastUserName = asSent(key("lastUserName"));
  pm->lastSummary = asSent(key("lastSummary"));
  pm->lastDateline = asSent(key("lastDateline"));
  pm->toUserId = asSent(key("toUserId"));
  if (const auto count = countDic.find(pm->fromUid); count != countDic.end()) pm->numberNewMsg = count->second;
  return pm;
}

// Builds one conversation with its messages. The caller passes the logged-in user because a
// message carries only its sender id; me may be null when the reply had no userInfo.
std::shared_ptr<HVPmModel> conversationFromPmList(const boost::json::value& element,
                                                  const HVMsgUserInfoModel* me) {
  auto pm = std::make_shared<HVPmModel>();
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  pm->fromUid = textOf(key("fromUid"));
  pm->name = asSent(key("name"));
  pm->avatar = asSent(key("avatar"));
  pm->plid = asSent(key("plid"));
  pm->hasPrev = integerOf(key("hasPrev"));
  const auto* messages = key("msgList");
  // A conversation without a message array is still returned, with its partner fields filled and
  // no messages.
  if (!messages || !messages->is_array()) return pm;
  // This element hides the outer one, while the key lambda still reads the conversation. Message
  // fields therefore have to go through hv_getObjectForKey directly.
  for (const auto& element : messages->get_array()) {
    auto msg = std::make_shared<HVMsgModel>();
    msg->fromUid = textOf(hv_getObjectForKey(element, "sender"));
    msg->pmid = asSent(hv_getObjectForKey(element, "mid"));
    msg->content = asSent(hv_getObjectForKey(element, "content"));
    msg->type = asSent(hv_getObjectForKey(element, "type"));
    msg->time = asSent(hv_getObjectForKey(element, "time"));
    // The sender id decides the side: with me->uId "12", a message from "12" gets source 0 and my
    // avatar, one from "34" gets source 1 and the partner's avatar. Without me, every message
    // counts as the partner's, and so as unread.
    msg->source = me && msg->fromUid == me->uId ? 0 : 1;
    msg->avatar = msg->source == 0 ? (me ? me->avatar : std::nullopt) : pm->avatar;
    // New messages of the other user arrive unread.
    msg->status = msg->source == 1 ? 1 : 0;
    pm->msgList.push_back(std::move(msg));
  }
  return pm;
}

// An absent column, which is how a Row shows NULL, becomes an unset field instead of an empty
// text.
std::optional<boost::json::value> textValue(const HVMsgDBHelper::Row& row, const char* column) {
  const auto found = row.find(column);
  if (found == row.end()) return std::nullopt;
  return boost::json::value(found->second);
}

}  // namespace

// HVUserData may answer "-1" or an empty text when nobody is logged in; both become nothing here,
// so callers need a single test before they touch the table or the defaults.
std::optional<std::string> HVMsgService::currentUid() {
  const auto uid = HVUserData::sharedInstance().currentUid();
  if (uid == "-1" || isEmpty(uid)) return std::nullopt;
  return uid;
}

boost::json::value HVMsgService::requestPmSessionlist() {
  return requestWithField(kSessionListCode, "json", kSessionListJson, HVRetry::OnTimeout);
}

std::shared_ptr<HVMsgListModel> HVMsgService::getPmSessionlistModel(bool cache) {
  const auto uid = currentUid();
  if (!uid) return nullptr;
  // The counts come from the table on both paths and are not part of the kept reply, so even a
  // list read from the local copy shows the current unread numbers.
  const auto counts = HVMsgDBHelper::sharedInstance().getCacheUserNumberNewMsagWithUserId(*uid);
  auto& defaults = HVUserDefaults::standardUserDefaults();
  const auto key = HVUserDefaults::msgUserListKey(*uid);
  if (cache) {
    const auto stored = defaults.stringForKey(key);
    if (!stored) return nullptr;
    const auto reply = parseJson(*stored);
    // Kept text that no longer parses is handed on as a JSON null, so the caller gets a model from
    // the envelope, not the null pointer that means no copy exists.
    return parseDate2With(reply.value_or(boost::json::value()), counts, HVReplySource::stored);
  }
  const auto reply = requestPmSessionlist();
  auto model = parseDate2With(reply, counts);
  // A kept reply that carried the expired-token code would log the member out at every reading.
  if (model->rs && !model->hasExpiredToken()) {
    // A reply that is no JSON object gives no text, and the earlier copy then stays in place.
    if (const auto text = convertStringWithDic(reply)) defaults.setObject(boost::json::value(*text), key);
  }
  return model;
}

// countDic maps partner id to unread count. A successful reply without a list array gives a model
// with an empty pmList, so callers should look at rs to tell failure from an empty list.
std::shared_ptr<HVMsgListModel> HVMsgService::parseDate2With(const boost::json::value& reply,
                                                             const std::map<std::string, std::string>& countDic,
                                                             HVReplySource source) {
  auto model = S::envelope<HVMsgListModel>(reply, source);
  if (!model->rs) return model;
  const auto* list = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "list");
  if (!list || !list->is_array()) return model;
  for (const auto& element : list->get_array()) model->pmList.push_back(conversationFromSession(element, countDic));
  return model;
}

boost::json::value HVMsgService::requestPmlist(const std::string& json) {
  return requestWithField(kPmListCode, "pmlist", json, HVRetry::OnTimeout);
}

std::shared_ptr<HVMsgListModel> HVMsgService::getPmListModel(const std::string& json) {
  return parseDateWith(requestPmlist(json));
}

// Reads the user information before the conversations, because conversationFromPmList compares
// each sender with its uId. Reversing the two steps would turn own messages into unread ones of
// the partner.
std::shared_ptr<HVMsgListModel> HVMsgService::parseDateWith(const boost::json::value& reply) {
  auto model = S::envelope<HVMsgListModel>(reply);
  if (!model->rs) return model;
  const auto* body = hv_getObjectForKey(reply, "body");
  if (const auto* info = hv_getObjectForKey(body, "userInfo")) {
    model->userInfoModel = std::make_shared<HVMsgUserInfoModel>();
    model->userInfoModel->uId = textOf(hv_getObjectForKey(info, "uid"));
    model->userInfoModel->name = asSent(hv_getObjectForKey(info, "name"));
    model->userInfoModel->avatar = asSent(hv_getObjectForKey(info, "avatar"));
  }
  const auto* pmList = hv_getObjectForKey(body, "pmList");
  if (!pmList || !pmList->is_array()) return model;
  for (const auto& element : pmList->get_array()) {
    model->pmList.push_back(conversationFromPmList(element, model->userInfoModel.get()));
  }
  return model;
}

boost::json::value HVMsgService::requestSendMsg(const std::string& json) {
  // A repeated send would post the message twice.
  return requestWithField(kMessageSendCode, "json", json, HVRetry::Never);
}

std::shared_ptr<HVMsgModel> HVMsgService::sendMsg(const std::string& json) { return parseDate4With(requestSendMsg(json)); }

// A send reply carries only the ids and the server's send time; the text, type and side of the
// message stay at their defaults and must come from the caller's own copy.
std::shared_ptr<HVMsgModel> HVMsgService::parseDate4With(const boost::json::value& reply) {
  auto model = S::envelope<HVMsgModel>(reply);
  if (!model->rs) return model;
  const auto* body = hv_getObjectForKey(reply, "body");
  model->pmid = asSent(hv_getObjectForKey(body, "pmid"));
  model->time = asSent(hv_getObjectForKey(body, "sendTime"));
  model->plid = asSent(hv_getObjectForKey(body, "plid"));
  return model;
}

// The delete goes out through the same request as a send, so it is not repeated automatically
// either.
std::shared_ptr<HVMsgModel> HVMsgService::deleteMsg(const std::string& json, const std::string& toUserId,
                                                    const std::string&) {
  auto model = sendMsg(json);
  const auto uid = currentUid();
  // Local rows go only after the server has agreed; a refused or failed delete leaves the
  // conversation readable from the table.
  if (model->rs && uid) HVMsgDBHelper::sharedInstance().deleteAllMsgWithUserId(*uid, toUserId);
  return model;
}

// An unset msgList means nobody is logged in or the table could not be read, while a set but empty
// one means the table had no matching rows. The envelope fields keep their defaults, so rs says
// nothing about this read.
std::shared_ptr<HVMsgListModel> HVMsgService::getCacheMsgListModelWithOtherUserId(
    const std::string& otherUserId, const std::optional<std::string>& time, bool isHistory) {
  auto model = std::make_shared<HVMsgListModel>();
  const auto uid = currentUid();
  if (!uid) return model;
  if (const auto rows = HVMsgDBHelper::sharedInstance().getCacheMsgArrayWithUserId(*uid, otherUserId, time, isHistory)) {
    model->msgList = parseDate3With(*rows);
  }
  return model;
}

// Keeps the order of the rows. fromUid receives the ouid column, which is the partner even for own
// messages, so source and not fromUid tells who wrote a message.
std::vector<std::shared_ptr<HVMsgModel>> HVMsgService::parseDate3With(const std::vector<HVMsgDBHelper::Row>& rows) {
  std::vector<std::shared_ptr<HVMsgModel>> messages;
  for (const auto& row : rows) {
    auto msg = std::make_shared<HVMsgModel>();
    const auto source = textValue(row, "source");
    const auto status = textValue(row, "status");
    // integerOf takes a pointer to a JSON value, hence the named locals: they must outlive the
    // call, and an absent column is passed as null.
    msg->source = integerOf(source ? &*source : nullptr);
    msg->status = integerOf(status ? &*status : nullptr);
    msg->pmid = textValue(row, "mid");
    msg->content = textValue(row, "content");
    msg->type = textValue(row, "contenttype");
    msg->time = textValue(row, "time");
    msg->avatar = textValue(row, "ouicon");
    const auto ouid = textValue(row, "ouid");
    msg->fromUid = textOf(ouid ? &*ouid : nullptr);
    messages.push_back(std::move(msg));
  }
  return messages;
}

std::optional<std::string> HVMsgService::convertStringWithDic(const boost::json::value& dic) {
  if (!dic.is_object()) return std::nullopt;
  return prettyJson(dic);
}

}  // namespace hv
