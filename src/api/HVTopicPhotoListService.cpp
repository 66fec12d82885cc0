/*
 * Loads the picture wall page by page and turns each reply into shared topic rows. A caller starts
 * with a live or cached load, which sets hasNext, and then pulls further pages with
 * getTopicPhotoListModel. Live and stored replies both go through parseDateWith, which reads the
 * envelope, updates hasNext, parses the rows and stores a live page 1. The page member is shared
 * state: the load methods request it, and parseDateWith uses it to decide whether to store.
 */
#include "api/HVTopicPhotoListService.h"

#include "api/HVReplyCache.h"
#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kPhotoTopicListCode = 49;
constexpr std::int32_t kPhotoPortalListCode = 37;
constexpr int kTopicCacheType = 1;
constexpr int kPhotoNewsCacheType = 2;
using S = HVServiceSupport;
}  // namespace

HVTopicPhotoListService::HVTopicPhotoListService(std::string listId, bool isTopic)
    : listId(std::move(listId)),
      IsTopic(isTopic),
      longitude(S::deviceValue("longitude")),
      latitude(S::deviceValue("latitude")) {}

boost::json::value HVTopicPhotoListService::requestTopicPhotoListWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, std::to_string(pageSize), "pageSize");
  // A board's request carries no position; only the portal request sends longitude and latitude.
  if (IsTopic) {
    S::setText(body, "all", "sortby");
    S::setText(body, listId, "boardId");
    return S::request(kPhotoTopicListCode, body);
  }
  S::setText(body, listId, "moduleId");
  S::setText(body, longitude, "longitude");
  S::setText(body, latitude, "latitude");
  return S::request(kPhotoPortalListCode, body);
}

std::shared_ptr<HVTopicPhotoListModel> HVTopicPhotoListService::getTopicPhotoListModelWithCache(bool isCache) {
  if (!isCache) return parseDateWith(requestTopicPhotoListWithPage(page));
  // The stored reply is looked up by list kind and listId alone; page plays no part in it.
  return parseDateWith(HVReplyCache::read(IsTopic ? kTopicCacheType : kPhotoNewsCacheType, listId), HVReplySource::stored);
}

std::shared_ptr<HVTopicPhotoListModel> HVTopicPhotoListService::getTopicPhotoListModelWithPage(unsigned newPage,
                                                                                              bool isCache) {
  page = newPage;
  return getTopicPhotoListModelWithCache(isCache);
}

std::shared_ptr<HVTopicPhotoListModel> HVTopicPhotoListService::getTopicPhotoListModel() {
  // hasNext starts out false, so this gives nothing until one of the other two loads has
  // succeeded.
  if (!hasNext) return nullptr;
  // A failed page is stepped back, so the next call asks for it again.
  const auto shown = page;
  page = nextPage(page);
  auto model = parseDateWith(requestTopicPhotoListWithPage(page));
  // parseDateWith returns before touching hasNext when a reply fails, so a failure after page 3
  // leaves page at 3 and hasNext still true, and the retry is possible.
  if (!model->rs) page = shown;
  return model;
}

std::shared_ptr<HVTopicPhotoListModel> HVTopicPhotoListService::parseDateWith(
    const std::optional<boost::json::value>& reply, HVReplySource source) {
  // An absent reply is passed on as a JSON null. The code below dereferences reply, so it counts
  // on rs being unset for that null.
  auto model = S::envelope<HVTopicPhotoListModel>(reply.value_or(boost::json::value()), source);
  if (!model->rs) return model;
  hasNext = model->hasNext;
  const auto* list = hv_getObjectForKey(*reply, "list");
  if (list && list->is_array() && !list->get_array().empty()) model->photoList = parseTopicPhotoListWithArr(list->get_array());
  // page must already hold the number that was requested, since the reply itself is not asked
  // which page it is.
  if (page == 1 && source == HVReplySource::live) {
    HVReplyCache::save(*reply, IsTopic ? kTopicCacheType : kPhotoNewsCacheType, listId);
  }
  return model;
}

std::vector<std::shared_ptr<HVTopicModel>> HVTopicPhotoListService::parseTopicPhotoListWithArr(
    const boost::json::array& list) const {
  std::vector<std::shared_ptr<HVTopicModel>> rows;
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    auto topic = std::make_shared<HVTopicModel>();
    if (IsTopic) {
      topic->fId = textOf(key("board_id"));
      topic->boardName = textIfPresent(key("board_name"));
      topic->sourceType = "topic";
      topic->sourceId = textOf(key("topic_id"));
    } else {
      topic->fId = textOf(key("fid"));
      topic->boardName = "";
      topic->sourceType = textIfPresent(key("source_type")).value_or("");
      topic->sourceId = textIfPresent(key("source_id"));
      topic->redirectUrl = textIfPresent(key("redirectUrl"));
    }
    topic->userAvatar = textIfPresent(key("userAvatar"));
    topic->title = textIfPresent(key("title"));
    const auto likes = integerOf(key("recommendAdd"));
    topic->recommendAdd = likes < 0 ? 0 : static_cast<std::uint64_t>(likes);
    topic->userId = textOf(key("user_id"));
    topic->userNickName = textIfPresent(key("user_nick_name"));
    topic->lastReplyDate = textOf(key("last_reply_date"));
    topic->hits = textOf(key("hits"));
    topic->replies = textOf(key("replies"));
    topic->ratio = textOf(key("ratio"));
    // Only the exact text "0" is replaced: "0" is stored as "1", while "0.75" stays as it is.
    if (topic->ratio == "0") topic->ratio = "1";
    topic->picPath = textIfPresent(key("pic_path"));
    rows.push_back(std::move(topic));
  }
  return rows;
}

}  // namespace hv
