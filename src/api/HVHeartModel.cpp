/*
 * Fills a heartbeat model from the reply's body: the polling periods, three notice counters built
 * by one helper, and the conversations with new messages. Each part is looked up on its own, so
 * one malformed part does not stop the others from being read.
 */
#include "api/HVHeartModel.h"

#include "core/HVJson.h"

namespace hv {

namespace {

const json::value* objectAt(const json::value* body, std::string_view key) {
  const auto* part = hv_getObjectForKey(body, key);
  return part && part->is_object() ? part : nullptr;
}

// Gives null rather than a zero count when the part is missing, so "not sent" stays distinct from
// "nothing new".
std::shared_ptr<HVHeartReplyAtInfoModel> noticeInfo(const json::value* body, std::string_view key) {
  const auto* part = objectAt(body, key);
  if (!part) return nullptr;
  auto model = std::make_shared<HVHeartReplyAtInfoModel>();
  model->count = saturatedInt32Of(hv_getObjectForKey(part, "count"));
  model->time = asSent(hv_getObjectForKey(part, "time"));
  return model;
}

}  // namespace

void HVHeartModel::parseHeartWithBody(const json::value* body) {
  if (const auto* extern_ = objectAt(body, "externInfo")) {
    externInfoModel = std::make_shared<HVHeartExternInfoModel>();
    externInfoModel->heartPeriod = asSent(hv_getObjectForKey(extern_, "heartPeriod"));
    externInfoModel->pmPeriod = asSent(hv_getObjectForKey(extern_, "pmPeriod"));
  }
  replyInfoModel = noticeInfo(body, "replyInfo");
  atInfoModel = noticeInfo(body, "atMeInfo");
  friendInfoModel = noticeInfo(body, "friendInfo");
  const auto* list = hv_getObjectForKey(body, "pmInfos");
  if (!list || !list->is_array()) return;
  // Created before the loop, so an empty array yields an empty list while a missing one leaves the
  // list absent.
  pmInfos.emplace();
  for (const auto& element : list->get_array()) {
    if (!element.is_object()) continue;
    pmInfos->push_back(
        {textIfPresent(hv_getObjectForKey(element, "fromUid")), textIfPresent(hv_getObjectForKey(element, "plid")),
         textIfPresent(hv_getObjectForKey(element, "pmid")), asSent(hv_getObjectForKey(element, "time"))});
  }
}

}  // namespace hv
