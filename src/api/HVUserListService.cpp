/*
 * Loads lists of users and the "@" list, 20 entries a page. The get methods request the current
 * page and pass the reply to the matching parser. The parsers, not the requests, advance the page,
 * so a failed reply leaves it alone and calling a parser directly moves it. Both lists share the
 * one page counter, so use a separate object for each.
 */
#include "api/HVUserListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

#include <cstdio>
#include <limits>

namespace hv {

namespace {
constexpr std::int32_t kUserListCode = 80;
constexpr std::int32_t kAtListCode = 93;
using S = HVServiceSupport;

// Writes a distance with six decimals, so 12.5 becomes "12.500000". An empty value or one that is
// not a finite number gives none.
std::optional<std::string> distanceText(const boost::json::value* value) {
  const auto distance = finiteDoubleOf(value);
  if (isEmpty(value) || !distance) return std::nullopt;
  // Room for every finite double written with "%f": its integer digits, sign, point and six decimals.
  char text[std::numeric_limits<double>::max_exponent10 + 12];
  // For a usual 64-bit double the buffer has 308 + 12 = 320 bytes. The longest text needs a sign,
  // 309 digits, the point, six decimals and the closing zero, 318 in all.
  std::snprintf(text, sizeof text, "%f", *distance);
  return std::string(text);
}

// Returns a pointer into the reply, valid only while the reply lives, or null when "list" is
// missing or not an array.
const boost::json::array* listOf(const boost::json::value& reply) {
  const auto* list = hv_getObjectForKey(reply, "list");
  return list && list->is_array() ? &list->get_array() : nullptr;
}

}  // namespace

HVUserListService::HVUserListService(std::optional<std::string> userId, std::optional<std::string> type,
                                     std::optional<std::string> orderBy)
    : userId(std::move(userId)), type(std::move(type)), orderBy(std::move(orderBy)) {}

// Sends the page passed in and neither reads nor changes the member page.
boost::json::value HVUserListService::requestUserListWithPage(int requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  S::setText(body, userId, "uid");
  S::setText(body, type, "type");
  S::setText(body, orderBy, "orderBy");
  // The position is looked up for each request, not kept from the first, so it can differ between
  // pages of one list.
  S::setText(body, S::deviceValue("longitude"), "longitude");
  S::setText(body, S::deviceValue("latitude"), "latitude");
  return S::request(kUserListCode, body);
}

boost::json::value HVUserListService::requestAtListWithPage(int requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  return S::request(kAtListCode, body);
}

// Repeated calls walk through the list: after page 1 succeeds, the next call asks for page 2.
std::shared_ptr<HVUserListModel> HVUserListService::getUserListModel() {
  return parseUserListDataWithDic(requestUserListWithPage(page));
}

std::shared_ptr<HVUserListModel> HVUserListService::getUserListWithPage(int newPage) {
  // Set before the request, so after a failure page stays at newPage and getUserListModel tries
  // that page again.
  page = newPage;
  return getUserListModel();
}

std::shared_ptr<HVUserListModel> HVUserListService::getAtListModel() {
  return parseAtListDataWithDic(requestAtListWithPage(page));
}

std::shared_ptr<HVUserListModel> HVUserListService::getAtListModelWithPage(int) {
  // Goes back to the start; getAtListModel is the call that continues from the current page.
  page = 1;
  return getAtListModel();
}

std::shared_ptr<HVUserListModel> HVUserListService::parseUserListDataWithDic(const boost::json::value& reply) {
  auto model = S::envelope<HVUserListModel>(reply);
  if (!model->rs) return model;
  // Advances on success before the list is looked at, so a reply without a list moves on too.
  page = nextPage(page);
  if (const auto* list = listOf(reply)) model->userList = parseUserListWithArr(*list);
  return model;
}

std::shared_ptr<HVUserListModel> HVUserListService::parseAtListDataWithDic(const boost::json::value& reply) {
  auto model = S::envelope<HVUserListModel>(reply);
  if (!model->rs) return model;
  page = nextPage(page);
  if (const auto* list = listOf(reply)) model->atList = parseAtListWithArr(*list);
  return model;
}

std::vector<HVUserModel> HVUserListService::parseUserListWithArr(const boost::json::array& list) {
  std::vector<HVUserModel> users;
  // Adds one user for each element without checking its type, so the result is as long as the
  // list.
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVUserModel user;
    user.credits = asSent(key("credits"));
    // Fields read with textOf end up as text whether the server sent a number or a string; those
    // read with asSent keep the form of the reply, so code using them must handle both.
    user.gender = textOf(key("gender"));
    user.icon = asSent(key("icon"));
    user.isBlack = asSent(key("is_black"));
    user.isFriend = asSent(key("is_friend"));
    user.level = asSent(key("level"));
    user.name = asSent(key("name"));
    user.status = asSent(key("status"));
    user.uid = textOf(key("uid"));
    user.signature = asSent(key("signature"));
    user.lastLogin = textOf(key("lastLogin"));
    user.location = textOf(key("location"));
    user.dateline = textOf(key("dateline"));
    // None here means the server gave no usable distance, which differs from a real zero,
    // "0.000000".
    user.distance = distanceText(key("distance"));
    users.push_back(std::move(user));
  }
  return users;
}

std::vector<HVAtUserModel> HVUserListService::parseAtListWithArr(const boost::json::array& list) {
  std::vector<HVAtUserModel> users;
  for (const auto& element : list) {
    HVAtUserModel user;
    user.name = asSent(hv_getObjectForKey(element, "name"));
    // Taken as text, as in the user list, so ids from both lists can be compared directly.
    user.uid = textOf(hv_getObjectForKey(element, "uid"));
    users.push_back(std::move(user));
  }
  return users;
}

}  // namespace hv
