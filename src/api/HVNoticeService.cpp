/*
 * Requests notices of one type page by page and turns the replies into models. Both entry points
 * send the request and pass the reply to parseDataWithDic, which also records whether a further
 * page exists. Loading a chosen page sets the position at once, while loading more depends on
 * hasNext from an earlier successful reply and moves the position only on success. An instance
 * therefore carries the paging state of one list.
 */
#include "api/HVNoticeService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/TSLDateHelper.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kNoticeCode = 57;
using S = HVServiceSupport;

// Gives null for a missing value, a value of another kind and an empty array alike, so the caller
// leaves the model's list unset in all three cases.
const boost::json::array* nonEmptyArray(const boost::json::value* value) {
  return value && value->is_array() && !value->get_array().empty() ? &value->get_array() : nullptr;
}
}  // namespace

HVNoticeService::HVNoticeService(std::optional<std::string> type) : type(std::move(type)) {}

boost::json::value HVNoticeService::getReplyNoticeWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  S::setText(body, type, "type");
  return S::request(kNoticeCode, body);
}

// Sets page before the request and keeps it even on failure, and does not look at hasNext, so it
// can start or restart a list.
std::shared_ptr<HVNoticeListModel> HVNoticeService::getReplyNoticeListModelWithPage(unsigned newPage) {
  page = newPage;
  return parseDataWithDic(getReplyNoticeWithPage(page));
}

std::shared_ptr<HVNoticeListModel> HVNoticeService::getReplyNoticeListModel() {
  if (!hasNext) return nullptr;
  // The page moves on only once that page has arrived, so a failed load-more is asked again.
  const auto wanted = nextPage(page);
  auto model = parseDataWithDic(getReplyNoticeWithPage(wanted));
  // With page at 1, a failed request leaves it at 1 and the next call asks for the same following
  // page again.
  if (model->rs) page = wanted;
  return model;
}

std::shared_ptr<HVNoticeListModel> HVNoticeService::parseDataWithDic(const boost::json::value& reply) {
  auto model = S::envelope<HVNoticeListModel>(reply);
  if (!model->rs) return model;
  // Written only after a successful reply; a failed one returns above and keeps the old value, so
  // loading more stays possible.
  hasNext = model->hasNext;
  // Reply notices stand in "list" at the top of the reply, friend notices in "data" inside "body".
  // Each is looked for regardless of the service's type, so one model could carry both.
  if (const auto* list = nonEmptyArray(hv_getObjectForKey(reply, "list"))) {
    model->replyNoticeList = parseReplyNoticeListWithArr(*list);
  }
  if (const auto* data = nonEmptyArray(hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "data"))) {
    model->friendNoticeList = parseFriendNoticeListWithArr(*data);
  }
  return model;
}

std::vector<HVReplyNoticeModel> HVNoticeService::parseReplyNoticeListWithArr(const boost::json::array& list) {
  std::vector<HVReplyNoticeModel> notices;
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVReplyNoticeModel notice;
    notice.boardId = textOf(key("board_id"));
    notice.boardName = textOf(key("board_name"));
    notice.icon = asSent(key("icon"));
    notice.isRead = textOf(key("is_read"));
    // The date helper takes a pointer to a JSON value, so the date is first made text and wrapped
    // in a local that lives through the call.
    const boost::json::value replied(textOf(key("replied_date")));
    notice.repliedDate = TSLDateHelper::intervalSinceNowWithYYMMDD(&replied);
    notice.replyContent = asSent(key("reply_content"));
    notice.replyNickName = asSent(key("reply_nick_name"));
    notice.replyRemindId = textOf(key("reply_remind_id"));
    notice.replyUrl = asSent(key("reply_url"));
    notice.topicContent = asSent(key("topic_content"));
    notice.topicId = textOf(key("topic_id"));
    notice.topicSubject = asSent(key("topic_subject"));
    notice.topicUrl = asSent(key("topic_url"));
    notice.userId = textOf(key("user_id"));
    notices.push_back(std::move(notice));
  }
  return notices;
}

// Keeps the order of the reply and drops no entry; a notice whose actions are missing or no array
// simply has an empty action list.
std::vector<HVFriendNoticeModel> HVNoticeService::parseFriendNoticeListWithArr(const boost::json::array& list) {
  std::vector<HVFriendNoticeModel> notices;
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVFriendNoticeModel notice;
    notice.dateline = asSent(key("dateline"));
    notice.type = asSent(key("type"));
    notice.note = asSent(key("note"));
    notice.fromId = textOf(key("fromId"));
    notice.fromIdType = asSent(key("fromIdType"));
    notice.author = asSent(key("author"));
    notice.authorId = textOf(key("authorId"));
    notice.authorAvatar = asSent(key("authorAvatar"));
    const auto* actions = key("actions");
    if (actions && actions->is_array()) {
      for (const auto& action : actions->get_array()) {
        notice.actions.push_back({asSent(hv_getObjectForKey(action, "redirect")),
                                  asSent(hv_getObjectForKey(action, "title")),
                                  asSent(hv_getObjectForKey(action, "type"))});
      }
    }
    notices.push_back(std::move(notice));
  }
  return notices;
}

}  // namespace hv
