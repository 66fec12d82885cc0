/*
 * Loads a board's topic list from the network or the reply cache and turns it into rows. Both
 * sources meet in loadPage, which sets the page number, and then in parseDateWith, which builds
 * the model, updates hasNext and stores an unfiltered live page 1. Topics handed out are also
 * remembered in tempTopicIds, so that later pages can drop repeats. Since parsing reads and
 * changes these members, calls on one service depend on their order and must not overlap.
 */
#include "api/HVTopicListService.h"

#include "api/HVReplyCache.h"
#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {

constexpr std::int32_t kTopicListCode = 49;
constexpr int kTopicListCacheType = 1;

bool isNonEmptyArray(const json::value* value) { return value && value->is_array() && !value->get_array().empty(); }

}  // namespace

HVTopicListService::HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize)
    : pageSize(pageSize), BoardId(std::move(boardId)) {
  tempTopicIds.reserve(10);
}

HVTopicListService::HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize,
                                       std::optional<std::string> sortBy)
    : HVTopicListService(std::move(boardId), pageSize) {
  sortby = std::move(sortBy);
}

HVTopicListService::HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize,
                                       std::optional<std::string> sortBy, bool imageList, bool ratio)
    : HVTopicListService(std::move(boardId), pageSize, std::move(sortBy)) {
  // Stays unset when false, whereas isRatio is given "1" or "0" here. The shorter constructors
  // leave both unset.
  if (imageList) isImageList = std::string("1");
  isRatio = std::string(ratio ? "1" : "0");
}

HVTopicListService::HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize,
                                       std::optional<std::string> sortBy, std::optional<std::string> filterType,
                                       std::optional<std::string> filterId, std::optional<std::string> topOrder,
                                       bool imageList, bool ratio)
    : HVTopicListService(std::move(boardId), pageSize, std::move(sortBy), imageList, ratio) {
  // The parameters hide the members of the same name, so this-> is needed to reach the members.
  this->filterType = std::move(filterType);
  this->filterId = std::move(filterId);
  this->topOrder = std::move(topOrder);
}

// With no board id and sort order "new" the key is "(null)new".
std::string HVTopicListService::cacheKey() const { return BoardId.value_or("(null)") + sortby.value_or("(null)"); }

json::object HVTopicListService::requestTopicListWithPage(std::uint64_t pageToLoad) const {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["page"] = std::to_string(pageToLoad);
  body["pageSize"] = std::to_string(pageSize);
  hv_setObject(body, BoardId, "boardId");
  // A filter type means nothing without an id, so it is sent only together with one.
  if (filterId) {
    body["filterId"] = *filterId;
    hv_setObject(body, filterType, "filterType");
  }
  hv_setObject(body, sortby, "sortby");
  hv_setObject(body, isImageList, "isImageList");
  hv_setObject(body, isRatio, "isRatio");
  hv_setObject(body, topOrder, "topOrder");
  return HVHttpRequest::requestURLWithPath(kTopicListCode, body);
}

std::shared_ptr<HVTopicListModel> HVTopicListService::loadPage(std::uint64_t pageToLoad, bool isCache) {
  const auto shown = page;
  // Set before the reply is parsed, because parseDateWith uses the member to decide whether to
  // drop repeats and whether to save the reply. It is put back below if the load fails.
  page = pageToLoad;
  // A cache miss leaves reply empty and reaches parseDateWith as a null pointer; a network reply
  // is passed on even when it reports a failure.
  const auto reply = isCache ? HVReplyCache::read(kTopicListCacheType, cacheKey())
                             : std::optional<json::value>(requestTopicListWithPage(page));
  auto model = parseDateWith(reply ? &*reply : nullptr, isCache ? HVReplySource::stored : HVReplySource::live);
  if (!model->rs) page = shown;
  return model;
}

std::shared_ptr<HVTopicListModel> HVTopicListService::getTopicListModelWithCache(bool isCache) {
  return loadPage(page, isCache);
}

std::shared_ptr<HVTopicListModel> HVTopicListService::getTopicListModelWithPage(std::uint64_t pageToLoad,
                                                                                bool isCache) {
  return loadPage(pageToLoad, isCache);
}

std::shared_ptr<HVTopicListModel> HVTopicListService::getTopicListModel() {
  // hasNext starts out false, so this returns null until one of the other load methods has
  // succeeded.
  if (!hasNext) return nullptr;
  return loadPage(nextPage(page), false);
}

std::shared_ptr<HVTopicListModel> HVTopicListService::parseDateWith(const json::value* reply, HVReplySource source) {
  auto model = std::make_shared<HVTopicListModel>();
  model->parseBaseDateWithDic(reply, source);
  if (!model->rs) return model;
  // Set only after the success check, so a failed load leaves the earlier answer in place and the
  // next page can be asked for again.
  hasNext = model->hasNext;

  const auto* list = hv_getObjectForKey(reply, "list");
  const auto* annoList = hv_getObjectForKey(reply, "anno_list");
  if (const auto* forumInfo = hv_getObjectForKey(reply, "forumInfo")) {
    auto info = HVTopTopicListForumInfo::fromDic(*forumInfo, hv_getObjectForKey(reply, "topTopicList"));
    // Without a title the whole header is dropped, even if it has an icon or top topics.
    if (!isEmpty(info->title)) model->forumInfo = std::move(info);
  }
  model->annoList = asSent(annoList);

  if (isNonEmptyArray(annoList)) {
    // Added before the topics to keep announcements on top. They are not checked for repeats.
    for (auto& anno : parseAnnoListWithArr(annoList->get_array())) model->topicList.emplace_back(std::move(anno));
  }
  if (isNonEmptyArray(list)) {
    for (auto& topic : parseTopicListWithArr(list->get_array())) model->topicList.emplace_back(std::move(topic));
  }
  // The key has no filter: a filtered page 1 would stand in for the whole board.
  if (page == 1 && !filterId && source == HVReplySource::live)
    HVReplyCache::save(*reply, kTopicListCacheType, cacheKey());
  return model;
}

std::vector<std::shared_ptr<HVAnnoModel>> HVTopicListService::parseAnnoListWithArr(const json::array& list) const {
  std::vector<std::shared_ptr<HVAnnoModel>> announcements;
  for (const auto& element : list) {
    if (element.is_object()) announcements.push_back(HVAnnoModel::fromDic(element));
  }
  return announcements;
}

std::unordered_set<std::string> HVTopicListService::rememberedIds() const {
  std::unordered_set<std::string> ids;
  for (const auto& earlier : tempTopicIds) {
    // Topics without a source id cannot be compared, so they are never treated as repeats.
    if (earlier && earlier->sourceId) ids.insert(*earlier->sourceId);
  }
  return ids;
}

std::vector<std::shared_ptr<HVTopicModel>> HVTopicListService::parseTopicListWithArr(const json::array& list) {
  std::vector<std::shared_ptr<HVTopicModel>> topics;
  // Page 1 is compared with nothing; otherwise a refresh would drop the very topics it showed
  // before. The set is taken once, before the loop, so two equal ids within one page both stay.
  const auto remembered = page != 1 ? rememberedIds() : std::unordered_set<std::string>();
  for (const auto& element : list) {
    if (!element.is_object()) continue;  // not a topic: no row
    auto topic = HVTopicModel::fromBoardListDic(element);
    if (topic->sourceId && remembered.count(*topic->sourceId)) continue;
    topics.push_back(std::move(topic));
  }
  // Trims the oldest entries before adding the new page, so the memory can reach the limit plus
  // one page. With pageSize 10 the limit is 20: 25 remembered topics lose their first 5, and a
  // page of 10 then makes 30. The size check also keeps the unsigned subtraction from wrapping.
  const auto limit = 2 * pageSize;
  if (tempTopicIds.size() > limit) {
    tempTopicIds.erase(tempTopicIds.begin(),
                       tempTopicIds.begin() + static_cast<std::ptrdiff_t>(tempTopicIds.size() - limit));
  }
  // Stores pointers to the same topic objects the caller receives, so they stay alive here until
  // trimmed, and a change to a topic's sourceId would affect later repeat checks.
  tempTopicIds.insert(tempTopicIds.end(), topics.begin(), topics.end());
  return topics;
}

}  // namespace hv
