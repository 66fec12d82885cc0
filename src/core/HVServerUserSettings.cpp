/*
 * Answers each question by looking up a section and a key in the settings dictionary and reading
 * the value found there as a flag, a number or text. Settings that never arrived and a value that
 * is absent are separate cases, and flagOr() takes a default for each. Board questions go through
 * boardEntries(), which picks the matching entries of "postInfo" in their order. Where a board has
 * several entries, some answers use the first, one uses the last and the list answers join them
 * all. Nothing is cached, so each call searches again.
 */
#include "core/HVServerUserSettings.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"

namespace hv {
namespace {

// Settings values are read as their text form is: "1", "true" and 1 are on; "0", "false",
// 0 and anything absent are off; an integer is the leading number of that text.
bool flag(const boost::json::value* value) {
  if (!value) return false;
  const boost::json::value text(textOf(value));
  return booleanOf(&text);
}

std::int64_t integer(const boost::json::value* value) {
  if (!value) return 0;
  const boost::json::value text(textOf(value));
  return integerOf(&text);
}

// The "typeid" key tells these items apart from the "sortid" ones that
// getFilterInfoNewTopicPannelWithBoardID() puts in the same list.
HVfilterItem classificationItem(const boost::json::value& entry) {
  return {"typeid", asSent(hv_getObjectForKey(entry, "classificationType_id")),
          asSent(hv_getObjectForKey(entry, "classificationType_name"))};
}

// Gives null unless the value found is an array, so callers can loop over the result without
// checking its kind again.
const boost::json::array* listAt(const boost::json::value* entry, std::string_view part, std::string_view key) {
  const auto* list = hv_getObjectForKey(hv_getObjectForKey(entry, part), key);
  return list && list->is_array() ? &list->get_array() : nullptr;
}

void appendClassifications(std::vector<HVfilterItem>& items, const boost::json::value* entry) {
  if (const auto* list = listAt(entry, "topic", "classificationType_list")) {
    for (const auto& classification : *list) items.push_back(classificationItem(classification));
  }
}

}  // namespace

HVServerUserSettings::HVServerUserSettings(std::optional<boost::json::object> settings) {
  if (settings) settings_ = boost::json::value(std::move(*settings));
}

boost::json::object HVServerUserSettings::fromReplyBody(const boost::json::object& body) {
  boost::json::object stored;
  for (const auto& entry : body) {
    // Only the top level is filtered: {"forum": null, "user": {"allowAt": null}} is stored as
    // {"user": {"allowAt": null}}.
    if (!entry.value().is_null()) stored[entry.key()] = entry.value();
  }
  return stored;
}

const boost::json::value* HVServerUserSettings::at(std::string_view section, std::string_view key) const {
  return settings_ ? hv_getObjectForKey(hv_getObjectForKey(*settings_, section), key) : nullptr;
}

bool HVServerUserSettings::flagOr(std::string_view section, std::string_view key, bool withoutSettings,
                                  bool absent) const {
  // The two defaults are not interchangeable: `withoutSettings` answers when there is no
  // dictionary at all, `absent` when there is one but it lacks the value.
  if (!settings_) return withoutSettings;
  const auto* value = at(section, key);
  return value ? flag(value) : absent;
}

// These three follow forum.isSummaryShow's presence, not their own key's.
bool HVServerUserSettings::summaryGatedFlag(std::string_view key) const {
  // With forum.isSummaryShow missing the answer is true even if the key itself holds 0; with it
  // present, a missing key reads as off. The value of isSummaryShow plays no part, only whether it
  // is there.
  if (!settings_ || !at("forum", "isSummaryShow")) return true;
  return flag(at("forum", key));
}

// Whatever textIfPresent() leaves out becomes "", so callers cannot tell it from an empty text.
// foundUrl() returns the optional itself and keeps the two apart.
std::string HVServerUserSettings::textOr(std::string_view section, std::string_view key) const {
  return textIfPresent(at(section, key)).value_or("");
}

bool HVServerUserSettings::forumSummaryShow() const { return flagOr("forum", "isSummaryShow", true, true); }
bool HVServerUserSettings::portalSummaryShow() const { return flagOr("portal", "isSummaryShow", true, true); }
bool HVServerUserSettings::postlistOrderby() const { return summaryGatedFlag("postlistOrderby"); }
bool HVServerUserSettings::isShowLocationTopic() const { return summaryGatedFlag("isShowLocationTopic"); }
bool HVServerUserSettings::isShowLocationPost() const { return summaryGatedFlag("isShowLocationPost"); }
// Reads "isTodayPostCount", not the "isSummaryShow" that the forum and portal answers use.
bool HVServerUserSettings::boardSummaryShow() const { return flagOr("forum", "isTodayPostCount", true, true); }
bool HVServerUserSettings::allowAt() const { return flagOr("user", "allowAt", true, true); }
bool HVServerUserSettings::allowRegister() const { return flagOr("user", "allowRegister", true, true); }
std::string HVServerUserSettings::wapRegisterUrl() const { return textOr("user", "wapRegisterUrl"); }

// The flag sits one level deeper than flagOr() can reach, at misc.weather.allowUsage. Without
// settings the answer is off.
bool HVServerUserSettings::allowUsageWeather() const {
  return settings_ && flag(hv_getObjectForKey(at("misc", "weather"), "allowUsage"));
}

bool HVServerUserSettings::allowCityQueryWeather() const {
  return settings_ && flag(hv_getObjectForKey(at("misc", "weather"), "allowCityQuery"));
}

// The one plugin flag that is on while there are no settings; once settings are there without
// "dsu_paulsign" it turns off.
bool HVServerUserSettings::plugcheckOK() const { return flagOr("plugin", "dsu_paulsign", true, false); }
bool HVServerUserSettings::plugcheckQQ() const { return flagOr("plugin", "qqconnect", false, false); }
bool HVServerUserSettings::plugcheckWeChat() const { return flagOr("plugin", "wxconnect", false, false); }
bool HVServerUserSettings::plugcheckMobileTest() const {
  return flagOr("plugin", "isMobileRegisterValidation", false, false);
}
bool HVServerUserSettings::plugcheckCloseEmail() const { return flagOr("plugin", "isCloseEmail", false, false); }
bool HVServerUserSettings::isFastRegister() const { return flagOr("plugin", "isFastRegister", false, false); }
bool HVServerUserSettings::isCustomUserSetting() const {
  return flagOr("plugin", "isCustomUserSetting", false, false);
}
std::string HVServerUserSettings::userSettingUrl() const { return textOr("plugin", "userSettingUrl"); }
std::optional<boost::json::value> HVServerUserSettings::threadTemplate() const {
  return asSent(at("plugin", "threadTemplate"));
}
std::string HVServerUserSettings::aboutUrl() const { return textOr("plugin", "aboutUrl"); }
bool HVServerUserSettings::isInviteActivity() const { return flagOr("plugin", "isInviteActivity", false, false); }
// 0 is the answer for an absent id as well as for one that reads as 0.
std::int64_t HVServerUserSettings::activityId() const { return integer(at("plugin", "activityId")); }
std::optional<std::string> HVServerUserSettings::foundUrl() const { return textIfPresent(at("plugin", "foundUrl")); }
bool HVServerUserSettings::webviewTopbarMore() const { return flagOr("plugin", "webviewTopbarMore", false, false); }

// The pointers lead into settings_, so they must not be kept longer than this object or past an
// assignment to it. Without settings, or when "postInfo" is not an array, the result is empty.
std::vector<const boost::json::value*> HVServerUserSettings::boardEntries(std::string_view boardId) const {
  std::vector<const boost::json::value*> entries;
  const auto* postInfo = settings_ ? hv_getObjectForKey(*settings_, "postInfo") : nullptr;
  if (!postInfo || !postInfo->is_array()) return entries;
  for (const auto& entry : postInfo->get_array()) {
    // Comparing as text lets a "fid" sent as the number 12 match the board id "12" just as the
    // string would.
    if (entry.is_object() && textOf(hv_getObjectForKey(entry, "fid")) == boardId) entries.push_back(&entry);
  }
  return entries;
}

std::optional<TopicPropertyItems> HVServerUserSettings::getTopicPropertyWith(std::string_view boardId,
                                                                             bool forPost) const {
  // The first matching entry decides, and `forPost` picks which of its parts the four flags come
  // from. Nothing is returned only when the board has no entry.
  const auto entries = boardEntries(boardId);
  if (entries.empty()) return std::nullopt;
  const auto* part = hv_getObjectForKey(entries.front(), forPost ? "post" : "topic");
  return TopicPropertyItems{flag(hv_getObjectForKey(part, "isHidden")), flag(hv_getObjectForKey(part, "isAnonymous")),
                            flag(hv_getObjectForKey(part, "isOnlyAuthor")),
                            flag(hv_getObjectForKey(part, "allowPostAttachment"))};
}

std::optional<boost::json::value> HVServerUserSettings::getPostInfoNewTopicPannelWithBoardID(
    std::string_view boardId) const {
  const auto entries = boardEntries(boardId);
  if (entries.empty()) return std::nullopt;
  // Takes the last matching entry, where getTopicPropertyWith() takes the first; the two differ as
  // soon as a board is listed twice.
  return asSent(hv_getObjectForKey(hv_getObjectForKey(entries.back(), "topic"), "newTopicPanel"));
}

std::vector<HVfilterItem> HVServerUserSettings::getFilterInfoNewTopicPannelWithBoardID(std::string_view boardId) const {
  std::vector<HVfilterItem> items;
  // Each entry adds its sort choices first and its classifications after them, so with two entries
  // the kinds alternate instead of forming two blocks.
  for (const auto* entry : boardEntries(boardId)) {
    if (const auto* panel = listAt(entry, "topic", "newTopicPanel")) {
      for (const auto& choice : *panel) {
        if (textOf(hv_getObjectForKey(choice, "type")) != "sort") continue;
        items.push_back({"sortid", asSent(hv_getObjectForKey(choice, "actionId")),
                         asSent(hv_getObjectForKey(choice, "title"))});
      }
    }
    appendClassifications(items, entry);
  }
  // The leading "all" item has neither key nor id. It is added only when there is something to
  // choose from, so an empty result still means that the board has no filters. One sort choice and
  // two classifications give four items.
  if (!items.empty()) {
    items.insert(items.begin(), HVfilterItem{std::nullopt, std::nullopt, boost::json::value(HVLocalizedString("user_data_all"))});
  }
  return items;
}

std::vector<HVfilterItem> HVServerUserSettings::getClassificationTypeListInfoWithBoardID(
    std::string_view boardId) const {
  std::vector<HVfilterItem> items;
  for (const auto* entry : boardEntries(boardId)) appendClassifications(items, entry);
  return items;
}

std::string HVServerUserSettings::getClassificationTypeNameListInfoWithBoardID(std::string_view boardId,
                                                                               std::string_view typeId) const {
  for (const auto& item : getClassificationTypeListInfoWithBoardID(boardId)) {
    const auto* id = item.filterId ? &*item.filterId : nullptr;
    // Ids are compared as text, and the first match wins when an id occurs twice. A match without
    // a name passes null on to textOf().
    if (textOf(id) == typeId) return textOf(item.filterName ? &*item.filterName : nullptr);
  }
  return "";
}

bool HVServerUserSettings::getIsOnlyTopicTypeListInfoWithBoardID(std::string_view boardId) const {
  const auto entries = boardEntries(boardId);
  // A board without an entry answers false.
  return !entries.empty() && flag(hv_getObjectForKey(entries.front(), "isOnlyTopicType"));
}

bool HVServerUserSettings::getAllowPostImageWithType(std::string_view type, std::string_view fid,
                                                     std::string_view topicOrPost) const {
  // Messages have one setting for all, so `fid` and `topicOrPost` are ignored here. An absent
  // value means no images.
  if (type == "message") return flag(at("message", "allowPostImage"));
  const auto entries = boardEntries(fid);
  // Boards default the other way: one without an entry allows images, which also covers settings
  // that never arrived.
  if (entries.empty()) return true;
  // Anything other than "topic" is treated as a post.
  const auto* part = hv_getObjectForKey(entries.front(), topicOrPost == "topic" ? "topic" : "post");
  return flag(hv_getObjectForKey(part, "allowPostImage"));
}

}  // namespace hv
