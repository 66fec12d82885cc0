/*
 * Loads nearby topics or users page by page. The type decides both what the request asks for and
 * which row builder reads the reply. Both model-returning methods request a page and pass the
 * reply to parseDataWithDic, which updates hasNext and fills the variant list. The page and
 * hasNext fields carry over between calls, so calls on one instance depend on their order.
 */
#include "api/HVSurroundListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

#include <optional>

namespace hv {

namespace {
// The request code shared by both kinds of search; the poi parameter tells them apart.
constexpr std::int32_t kSurroundCode = 101;
// The one type value that selects topics; every other value selects users.
constexpr int kTopicType = 2;
using S = HVServiceSupport;

// A missing or non-numeric distance reads as 0; one that no integer holds (1e19, "1e300") as none.
std::optional<std::string> truncatedDistance(const boost::json::value* value) {
  // The text "0" is a real value to the screen, whereas nullopt means the distance can't be
  // expressed.
  if (!value || value->is_null() || value->is_structured()) return "0";
  const auto whole = wholePartOf(value);
  if (!whole) return std::nullopt;
  return std::to_string(*whole);
}

// Builds one topic row. Apart from the distance and uid, fields are passed on through asSent, so
// code that uses them has to cope with absent values.
HVSurroundTopicModel topicRow(const boost::json::value& element) {
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  HVSurroundTopicModel row;
  row.topicId = asSent(key("topic_id"));
  row.subject = asSent(key("subject"));
  row.location = asSent(key("location"));
  row.distance = truncatedDistance(key("distance"));
  row.boardId = asSent(key("board_id"));
  row.boardName = asSent(key("board_name"));
  row.replies = asSent(key("replies"));
  row.hits = asSent(key("hits"));
  row.userNickName = asSent(key("user_nick_name"));
  row.hot = asSent(key("hot"));
  row.title = asSent(key("title"));
  row.essence = asSent(key("essence"));
  row.lastReplyDate = asSent(key("last_reply_date"));
  row.picPath = asSent(key("pic_path"));
  row.top = asSent(key("top"));
  row.vote = asSent(key("vote"));
  row.uid = textOf(key("uid"));
  return row;
}

// The user counterpart of topicRow. Its distance goes through the same conversion, so both kinds
// of row follow one rule for missing or oversized values.
HVSurroundUserModel userRow(const boost::json::value& element) {
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  HVSurroundUserModel row;
  row.distance = truncatedDistance(key("distance"));
  row.gender = asSent(key("gender"));
  row.icon = asSent(key("icon"));
  row.isBlack = asSent(key("is_black"));
  row.isFriend = asSent(key("is_friend"));
  row.location = asSent(key("location"));
  row.nickname = asSent(key("nickname"));
  row.status = asSent(key("status"));
  row.uid = textOf(key("uid"));
  return row;
}

// Applies the given builder to each element and keeps the server's order; nothing is filtered, so
// the result has as many rows as the list.
template <class Row, class Make>
std::vector<Row> rowsOf(const boost::json::array& list, Make make) {
  std::vector<Row> rows;
  for (const auto& element : list) rows.push_back(make(element));
  return rows;
}
}  // namespace

// The type is a public field that is read again for each request and each parse. Changing it
// between the two would read one kind of row with the other kind's builder.
HVSurroundListService::HVSurroundListService(int type) : type(type) {}

// Builds and sends the request for one page without touching page or hasNext; moving through the
// pages is left to the callers.
boost::json::value HVSurroundListService::getSurroundistWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  // When the device position isn't known, deviceValue gives nothing and setText leaves the
  // coordinate out, so the request goes out without it.
  S::setText(body, S::deviceValue("latitude"), "latitude");
  S::setText(body, S::deviceValue("longitude"), "longitude");
  S::setText(body, type == kTopicType ? "topic" : "user", "poi");
  return S::request(kSurroundCode, body);
}

// The argument is unnamed and has no effect. The page is set to 1 before the request, so it stays
// 1 even if the reload fails.
std::shared_ptr<HVSurroundListModel> HVSurroundListService::getSurroundListModelWithPage(unsigned) {
  page = 1;
  return parseDataWithDic(getSurroundistWithPage(page));
}

std::shared_ptr<HVSurroundListModel> HVSurroundListService::getSurroundListModel() {
  // The page moves on only once that page has arrived, so a failed page is asked again.
  const unsigned wanted = hasNext ? nextPage(page) : page;
  auto model = parseDataWithDic(getSurroundistWithPage(wanted));
  // Suppose page is 1 and hasNext is true: nextPage(1) is requested, and page takes that number
  // only if rs is true. After a failure page is still 1 and hasNext still true, so the next call
  // requests the same page.
  if (model->rs) page = wanted;
  return model;
}

// Reads the envelope from the top of the reply. A failed reply returns early and keeps the
// previous hasNext, which getSurroundListModel needs to repeat the page.
std::shared_ptr<HVSurroundListModel> HVSurroundListService::parseDataWithDic(const boost::json::value& reply) {
  auto model = S::envelope<HVSurroundListModel>(reply);
  if (!model->rs) return model;
  hasNext = model->hasNext;
  const auto* pois = hv_getObjectForKey(reply, "pois");
  // A missing, mistyped or empty pois leaves surroundList unset, so an engaged list holds at least
  // one row.
  if (pois && pois->is_array() && !pois->get_array().empty()) parseSurroundListWithArr(pois->get_array(), *model);
  return model;
}

// The row type chosen here fixes which alternative the variant holds, and readers of surroundList
// must ask for that same one.
void HVSurroundListService::parseSurroundListWithArr(const boost::json::array& list, HVSurroundListModel& model) const {
  if (type == kTopicType) {
    model.surroundList = rowsOf<HVSurroundTopicModel>(list, topicRow);
  } else {
    model.surroundList = rowsOf<HVSurroundUserModel>(list, userRow);
  }
}

}  // namespace hv
