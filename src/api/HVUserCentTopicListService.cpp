/*
 * Pages through one member's topics, replies or favourites, with page and hasNext as the state
 * between calls. getTopicListModel asks for the page after the last one loaded, and parseDateWith
 * records whether another follows. Because hasNext starts false, the first load has to go through
 * getTopicListModelWithPage.
 */
#include "api/HVUserCentTopicListService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {

constexpr std::int32_t kUserTopicListCode = 79;

std::optional<std::string> listTypeName(int listType) {
  switch (listType) {
    case 1: return "topic";
    case 2: return "reply";
    case 3: return "favorite";
    // With no name the request carries no "type" key at all.
    default: return std::nullopt;
  }
}

}  // namespace

HVUserCentTopicListService::HVUserCentTopicListService(std::string uid, int listType)
    : uid(std::move(uid)), type(listTypeName(listType)) {}

// Changes no state: it sends the page it is given, which need not be the stored one.
json::object HVUserCentTopicListService::getTopicListWithPage(std::uint64_t pageToLoad) const {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["page"] = std::to_string(pageToLoad);
  body["pageSize"] = std::to_string(pageSize);
  body["uid"] = uid;
  if (type) body["type"] = *type;
  return HVHttpRequest::requestURLWithPath(kUserTopicListCode, body);
}

std::shared_ptr<HVTopicListModel> HVUserCentTopicListService::getTopicListModelWithPage(std::uint64_t pageToLoad) {
  const json::value reply(getTopicListWithPage(pageToLoad));
  auto model = parseDateWith(&reply);
  // Moved only on success: if page 3 fails after page 2 was loaded, page stays 2.
  if (model->rs) page = pageToLoad;
  return model;
}

std::shared_ptr<HVTopicListModel> HVUserCentTopicListService::getTopicListModel() {
  // Null means that no request was made, while a failed request returns a model whose rs is false.
  if (!hasNext) return nullptr;
  return getTopicListModelWithPage(nextPage(page));
}

std::shared_ptr<HVTopicListModel> HVUserCentTopicListService::parseDateWith(const json::value* reply) {
  auto model = std::make_shared<HVTopicListModel>();
  model->parseBaseDateWithDic(reply);
  // Set by each parse, including a direct call, so it describes the latest reply.
  hasNext = model->hasNext;
  const auto* list = hv_getObjectForKey(reply, "list");
  if (model->rs && list && list->is_array()) {
    for (auto& topic : parseTopicListWithArr(list->get_array())) model->topicList.emplace_back(std::move(topic));
  }
  return model;
}

std::vector<std::shared_ptr<HVTopicModel>> HVUserCentTopicListService::parseTopicListWithArr(const json::array& list) const {
  std::vector<std::shared_ptr<HVTopicModel>> topics;
  for (const auto& element : list) {
    // Elements that are not objects are skipped, so a page can hold fewer topics than the server
    // listed; use hasNext, not the count, to find the end.
    if (element.is_object()) topics.push_back(HVTopicModel::fromUserCentDic(element));
  }
  return topics;
}

}  // namespace hv
