/*
 * Fetches one page of a portal module, live or from the stored reply, and turns it into a headline
 * picture group followed by topic rows. Both sources meet in parsePortalsListDateWith, which
 * checks the envelope, drops rows already delivered, remembers the new entries, saves a live page
 * 1 and moves page on. The members page and tempTopicIds carry state from call to call, so one
 * object serves one list and its pages are meant to be asked for in order.
 */
#include "api/HVPortalsListService.h"

#include "api/HVReplyCache.h"
#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kPortalListCode = 37;
// Reading and saving must use the same type and module id, or a stored page is not found again.
constexpr int kNewsCacheType = 2;
using S = HVServiceSupport;

// A missing key and a value of another kind both give null, so a malformed list is treated like an
// absent one.
const boost::json::array* arrayAt(const boost::json::value& reply, std::string_view key) {
  const auto* value = hv_getObjectForKey(reply, key);
  return value && value->is_array() ? &value->get_array() : nullptr;
}

// The values are positional: their order must match the field order of HVPicListMode.
HVPicListMode picture(const boost::json::value& element) {
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  return {textIfPresent(key("fid")),   textIfPresent(key("source_type")), textOf(key("source_id")),
          textIfPresent(key("title")), textIfPresent(key("pic_path")),    textIfPresent(key("pic_toUrl"))};
}

std::shared_ptr<HVTopicModel> row(const boost::json::value& element) {
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  auto topic = std::make_shared<HVTopicModel>();
  topic->title = textIfPresent(key("title"));
  topic->userId = textOf(key("user_id"));
  topic->userNickName = textIfPresent(key("user_nick_name"));
  topic->lastReplyDate = textIfPresent(key("last_reply_date"));
  topic->hits = textOf(key("hits"));
  topic->replies = textOf(key("replies"));
  topic->subject = textIfPresent(key("summary"));
  topic->picPath = textIfPresent(key("pic_path"));
  topic->fId = textOf(key("fid"));
  // A missing type becomes an empty text, so repeatKey can build a key without a check.
  topic->sourceType = textIfPresent(key("source_type")).value_or("");
  topic->sourceId = textOf(key("source_id"));
  topic->redirectUrl = textIfPresent(key("redirectUrl"));
  topic->userAvatar = textIfPresent(key("userAvatar"));
  // A negative count becomes 0; cast directly, -1 would turn into 18446744073709551615.
  const auto likes = integerOf(key("recommendAdd"));
  topic->recommendAdd = likes < 0 ? 0 : static_cast<std::uint64_t>(likes);
  topic->isHasRecommendAdd = booleanOf(key("isHasRecommendAdd"));
  topic->distance = textOf(key("distance"));
  if (const auto* images = key("imageList"); images && images->is_array()) {
    for (const auto& image : images->get_array()) {
      // Elements that give no text are skipped, so positions here can differ from those in the
      // reply.
      if (auto text = textIfPresent(&image)) topic->imageList.push_back(std::move(*text));
    }
  }
  topic->location = textIfPresent(key("location"));
  topic->forumTopicUrl = textIfPresent(key("sourceWebUrl"));
  topic->gender = textOf(key("gender"));
  topic->boardName = textIfPresent(key("board_name"));
  topic->boardId = textOf(key("board_id"));
  return topic;
}
}  // namespace

HVPortalsListService::HVPortalsListService(std::string moduleId) : moduleId(std::move(moduleId)) {}

HVPortalsListService::HVPortalsListService(std::string moduleId, std::optional<std::string> longitude,
                                           std::optional<std::string> latitude, std::optional<std::string> radius,
                                           bool isImageList)
    : moduleId(std::move(moduleId)),
      longitude(std::move(longitude)),
      latitude(std::move(latitude)),
      radius(std::move(radius)),
      isImageList(isImageList ? std::optional<std::string>("1") : std::nullopt) {}

// Sends the page it is given and leaves the member page alone; advancing is left to the parse
// step.
boost::json::value HVPortalsListService::requestPortalsListWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, std::to_string(pageSize), "pageSize");
  S::setText(body, moduleId, "moduleId");
  S::setText(body, longitude, "longitude");
  S::setText(body, latitude, "latitude");
  S::setText(body, radius, "radius");
  S::setText(body, isImageList, "isImageList");
  return S::request(kPortalListCode, body);
}

std::shared_ptr<HVPortalsListModel> HVPortalsListService::getPortalsListModelWithPage(unsigned newPage, bool isCache) {
  // Set before the request, so after a failure getPortalsListModel asks for this same page again.
  page = newPage;
  return getPortalsListModelWithCache(isCache);
}

std::shared_ptr<HVPortalsListModel> HVPortalsListService::getPortalsListModel() {
  return getPortalsListModelWithCache(false);
}

std::shared_ptr<HVPortalsListModel> HVPortalsListService::getPortalsListModelWithCache(bool isCache) {
  if (!isCache) return parsePortalsListDateWith(requestPortalsListWithPage(page));
  // The cache key has no page number: what comes back is a stored page 1, whatever page holds.
  return parsePortalsListDateWith(HVReplyCache::read(kNewsCacheType, moduleId), HVReplySource::stored);
}

std::shared_ptr<HVPortalsListModel> HVPortalsListService::parsePortalsListDateWith(
    const std::optional<boost::json::value>& reply, HVReplySource source) {
  auto model = S::envelope<HVPortalsListModel>(reply.value_or(boost::json::value()), source);
  // A failed reply leaves page, the remembered entries and the cache untouched, so the same page
  // can be asked for again.
  if (!model->rs) return model;
  std::vector<HVPortalsEntry> content;
  // Taken before this page is remembered, so rows are compared with earlier pages and not with
  // each other.
  const auto seen = page != 1 ? rememberedKeys() : std::unordered_set<std::string>();
  if (const auto* pictures = arrayAt(*reply, "piclist"); pictures && !pictures->empty()) {
    std::vector<HVPicListMode> group;
    for (const auto& element : *pictures) group.push_back(picture(element));
    // The whole group is one entry and takes one place among the remembered ones.
    content.emplace_back(std::move(group));
  }
  if (const auto* rows = arrayAt(*reply, "list")) {
    for (const auto& element : *rows) {
      auto topic = row(element);
      // Page 1 is never filtered, otherwise a refresh would drop the rows it delivered last time.
      if (page != 1 && seen.count(repeatKey(*topic))) continue;
      content.emplace_back(std::move(topic));
    }
  }
  // Must run before content is moved into the model, or nothing would be remembered.
  remember(content);
  model->contentArr = std::move(content);
  // Must come before page advances, since it tests for page 1. The raw reply is saved, so a later
  // read goes through this same parse.
  if (page == 1 && source == HVReplySource::live) HVReplyCache::save(*reply, kNewsCacheType, moduleId);
  page = nextPage(page);
  return model;
}

// A topic and an article may share an id; only the same kind of source repeats a row. Rows
// without an id repeat each other within their kind.
std::string HVPortalsListService::repeatKey(const HVTopicModel& topic) {
  // The length prefix keeps type and id from running together: type "topic" with id "12" gives
  // "5:topic+12".
  const auto& type = topic.sourceType;
  return std::to_string(type.size()) + ':' + type + (topic.sourceId ? '+' + *topic.sourceId : std::string("-"));
}

std::unordered_set<std::string> HVPortalsListService::rememberedKeys() const {
  std::unordered_set<std::string> keys;
  for (const auto& entry : tempTopicIds) {
    // Picture groups give null here and add no key.
    const auto* earlier = std::get_if<std::shared_ptr<HVTopicModel>>(&entry);
    if (earlier && *earlier) keys.insert(repeatKey(**earlier));
  }
  return keys;
}

// Trims before appending, so the page just delivered stays whole. With a page size of 20, 45 held
// entries shrink to 40 and 20 new ones make 60, all of which the next page is checked against.
void HVPortalsListService::remember(const std::vector<HVPortalsEntry>& entries) {
  while (tempTopicIds.size() > 2 * pageSize) tempTopicIds.pop_front();
  tempTopicIds.insert(tempTopicIds.end(), entries.begin(), entries.end());
}

}  // namespace hv
