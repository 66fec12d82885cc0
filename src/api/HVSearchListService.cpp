/*
 * Runs a paged topic search and turns its replies into rows. Both model-returning methods send
 * their request through getSearchListWithKeyword and hand the reply to parseDataWithDic. The
 * object carries page and hasNext from one call to the next, so one instance belongs to one
 * running search and its calls must follow each other in order.
 */
#include "api/HVSearchListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kSearchCode = 76;
using S = HVServiceSupport;

std::optional<std::string> settingText(const boost::json::object& settings, std::string_view key) {
  const auto* value = settings.if_contains(key);
  return value ? textIfPresent(value) : std::nullopt;
}

// Nothing is returned when the settings file can't be read or isn't an object, and setText then
// leaves forumKey out of the body.
std::optional<std::string> stationForumKey() {
  const auto station = HVResources::readJson("Station-Setting.json");
  if (!station || !station->is_object()) return std::nullopt;
  return settingText(station->get_object(), "ForumKey");
}
}  // namespace

// Starts from the app-builder body, which has no member token or secret. The base URL and forum
// key come from local settings, and either is simply omitted when missing.
boost::json::value HVSearchListService::getSearchListWithKeyword(const std::string& keyword, unsigned requestPage) {
  auto body = S::bodyForAppBuilder();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  S::setText(body, keyword, "keyword");
  S::setText(body, settingText(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic(), "holvanRequestDominUrl"), "baseUrl");
  S::setText(body, stationForumKey(), "forumKey");
  return S::request(kSearchCode, body);
}

// The second argument is unnamed and has no effect; it only selects this overload. The page is
// reset before the request, so even a failed new search leaves page at 1.
std::shared_ptr<HVSearchListModel> HVSearchListService::getSearchListModelWithKeyWord(const std::string& keyword,
                                                                                      unsigned) {
  page = 1;
  return parseDataWithDic(getSearchListWithKeyword(keyword, page));
}

std::shared_ptr<HVSearchListModel> HVSearchListService::getSearchListModelWithKeyWord(const std::string& keyword) {
  // The page moves on only once that page has arrived, so a failed page is asked again.
  const unsigned wanted = hasNext ? nextPage(page) : page;
  const auto reply = getSearchListWithKeyword(keyword, wanted);
  auto model = parseDataWithDic(reply);
  // A failed reply leaves both page and hasNext as they were, so the next call works out the same
  // wanted page again.
  if (model->rs) page = wanted;
  return model;
}

// The envelope is read from inside phpResult, not from the top of the reply; without phpResult a
// null value is parsed instead. On failure it returns before hasNext is touched.
std::shared_ptr<HVSearchListModel> HVSearchListService::parseDataWithDic(const boost::json::value& reply) {
  const auto* result = hv_getObjectForKey(reply, "phpResult");
  auto model = S::envelope<HVSearchListModel>(result ? *result : boost::json::value());
  if (!model->rs) return model;
  hasNext = model->hasNext;
  const auto* list = hv_getObjectForKey(result, "list");
  // An empty list leaves searchList unset, so callers must test the optional before using it.
  if (list && list->is_array() && !list->get_array().empty()) model->searchList = parseSearchListWithArr(list->get_array());
  return model;
}

// Makes one row per element, in the order of the list.
std::vector<HVSearchModel> HVSearchListService::parseSearchListWithArr(const boost::json::array& list) {
  std::vector<HVSearchModel> results;
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVSearchModel row;
    row.boardId = textOf(key("board_id"));
    row.topicId = textOf(key("topic_id"));
    row.typeId = textOf(key("type_id"));
    row.sortId = textOf(key("sort_id"));
    row.vote = asSent(key("vote"));
    row.title = asSent(key("title"));
    row.subject = asSent(key("subject"));
    row.userId = textOf(key("user_id"));
    row.lastReplyDate = asSent(key("last_reply_date"));
    row.userNickName = asSent(key("user_nick_name"));
    row.hits = textOf(key("hits"));
    row.replies = textOf(key("replies"));
    row.top = textOf(key("top"));
    row.status = asSent(key("status"));
    row.essence = asSent(key("essence"));
    row.hot = textOf(key("hot"));
    row.picPath = asSent(key("pic_path"));
    results.push_back(std::move(row));
  }
  return results;
}

}  // namespace hv
