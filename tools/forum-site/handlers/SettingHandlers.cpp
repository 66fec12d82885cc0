// The member's settings: what the site allows (plug-ins, switches, per-board posting rules)
// and the two switches the client uploads (position hidden, push token).
#include "ForumSite.h"
#include "SiteSwitches.h"

#include <sstream>

namespace forumsite {
namespace {

namespace json = boost::json;

// Answers the two settings requests from three tables that registration creates and partly seeds.
// Reading starts from built-in defaults, lays the site_switches rows over them and adds the
// posting rules of the boards asked for; writing keeps a hidden flag and a device token under the
// access token. Both requests carry their arguments as JSON text in a form field, which is checked
// level by level before use. Switch values are stored as JSON text too, so setSiteSwitch and
// siteSettings have to agree on that form.
std::optional<std::string> fieldOf(const RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  if (it == request.fields.end()) return std::nullopt;
  return it->second;
}

// rs and alert move in opposite directions: success gives rs 1 and alert 0, failure gives rs 0,
// alert 1 and a non-empty errCode. errInfo carries the given text in both cases.
json::object reply(bool ok, std::string_view info) {
  return {
      {"rs", ok ? 1 : 0},
      {"head", {{"errCode", ok ? "" : "00000001"}, {"errInfo", info}, {"alert", ok ? 0 : 1}, {"version", "2.4.0"}}}};
}

// The JSON text of a form field, as an object; nothing when it is missing or not an object.
std::optional<json::object> jsonField(const RecordedRequest& request, const std::string& name) {
  const auto text = fieldOf(request, name);
  if (!text) return std::nullopt;
  // Passing an error code keeps malformed text from throwing, so bad JSON and JSON of another kind
  // both end as an empty result.
  json::error_code ec;
  auto value = json::parse(*text, ec);
  if (ec || !value.is_object()) return std::nullopt;
  return value.get_object();
}

// Builds separate rules for new topics and for replies. The anonymous flag applies to both, while
// isHidden and isOnlyAuthor are 1 for topics and 0 for replies; the panel and the classifications
// belong to topics alone.
json::object postRules(std::string_view fid, bool anonymous, json::array panel, json::array classifications) {
  const json::object topic{{"isHidden", 1},
                           {"isAnonymous", anonymous ? 1 : 0},
                           {"isOnlyAuthor", 1},
                           {"allowPostAttachment", 1},
                           {"allowPostImage", 1},
                           {"newTopicPanel", std::move(panel)},
                           {"classificationType_list", std::move(classifications)}};
  const json::object post{{"isHidden", 0},
                          {"isAnonymous", anonymous ? 1 : 0},
                          {"isOnlyAuthor", 0},
                          {"allowPostAttachment", 1},
                          {"allowPostImage", 1}};
  return {{"fid", fid}, {"isOnlyTopicType", 0}, {"topic", topic}, {"post", post}};
}

// The plain topic entry comes first whatever the flags are, so panel(true, true) gives normal,
// vote, sort in that order and panel(false) gives normal alone.
json::array panel(bool withPoll, bool withSort = false) {
  json::array entries{json::object{{"type", "normal"}, {"title", "发表帖子"}, {"actionId", 0}}};
  if (withPoll) entries.push_back(json::object{{"type", "vote"}, {"title", "发起投票"}, {"actionId", 0}});
  if (withSort) entries.push_back(json::object{{"type", "sort"}, {"title", "二手交易"}, {"actionId", 1}});
  return entries;
}

// Keeps the order of the pairs, which is the order the client receives them in.
json::array classifications(std::initializer_list<std::pair<int, const char*>> items) {
  json::array list;
  for (const auto& [id, name] : items)
    list.push_back(json::object{{"classificationType_id", id}, {"classificationType_name", name}});
  return list;
}

void createSettingTables(SiteDb& db) {
  // Can run again on a filled database. The hidden and device_token columns allow NULL because
  // setSetting first makes a row with the access token alone and fills them afterwards.
  db.exec(
      "CREATE TABLE IF NOT EXISTS board_post_rules (fid TEXT PRIMARY KEY, rules TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS member_switches (access_token TEXT PRIMARY KEY, hidden TEXT, device_token TEXT);"
      "CREATE TABLE IF NOT EXISTS site_switches (section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
      "PRIMARY KEY (section, key))");
  const json::object boards[] = {
      postRules("1", false, panel(true), classifications({{1, "公告"}, {2, "建议"}})),
      postRules("2", true, panel(true, true), classifications({{3, "闲聊"}, {4, "求助"}, {5, "分享"}})),
      postRules("3", false, panel(false), classifications({{6, "风景"}, {7, "人像"}})),
  };
  // A board whose rules are already stored keeps them, so editing the rules above has no effect on
  // a database that holds those fids. The fid column is taken from the rules object itself, which
  // keeps the two equal.
  for (const auto& board : boards)
    db.run("INSERT OR IGNORE INTO board_post_rules (fid, rules) VALUES (?, ?)",
           {board.at("fid"), json::serialize(board)});
}

// Sections at the first level, switches at the second. A stored switch replaces a whole
// second-level value, so a row for misc and weather must carry both of its inner flags.
json::object defaultSettings() {
  return {{"forum",
           {{"isSummaryShow", 1},
            {"postlistOrderby", 1},
            {"isShowLocationTopic", 1},
            {"isShowLocationPost", 1},
            {"isTodayPostCount", 1}}},
          {"portal", {{"isSummaryShow", 1}}},
          {"user", {{"allowAt", 1}, {"allowRegister", 1}, {"wapRegisterUrl", ""}}},
          {"plugin",
           {{"dsu_paulsign", 1},
            {"qqconnect", 1},
            {"wxconnect", 1},
            {"isMobileRegisterValidation", 1},
            {"isCloseEmail", 0},
            {"isFastRegister", 1},
            {"isCustomUserSetting", 0},
            {"userSettingUrl", ""},
            {"threadTemplate", json::array{}},
            {"aboutUrl", ""},
            {"isInviteActivity", 1},
            {"activityId", 1},
            {"webviewTopbarMore", 1}}},
          {"misc", {{"weather", {{"allowUsage", 1}, {"allowCityQuery", 1}}}}},
          {"message", {{"allowPostImage", 1}}}};
}

json::object siteSettings(SiteDb& db) {
  auto settings = defaultSettings();
  for (const auto& row : db.query("SELECT section, key, value FROM site_switches")) {
    // Indexing with a section the defaults lack adds a null entry, which the next line turns into
    // an object, so a stored switch can bring in a new section.
    auto& section = settings[row.at("section").as_string()];
    if (!section.is_object()) section = json::object{};
    // The column holds JSON text: 1 comes back as a number and "on", stored with its quotes, as a
    // string. This parse throws on malformed text, so rows should be written through
    // setSiteSwitch.
    section.as_object()[row.at("key").as_string()] = json::parse(row.at("value").as_string());
  }
  return settings;
}

// "0" asks for every board; otherwise the ids are separated by ",". A board without rules of its own takes what
// a real site gives every board: a plain topic and a poll.
json::array postInfo(SiteDb& db, std::string_view forumIds) {
  // "1,3" gives "1" and "3", a trailing comma adds nothing, and empty text leaves the list empty.
  std::vector<std::string> wanted;
  std::stringstream ids{std::string(forumIds)};
  for (std::string id; std::getline(ids, id, ',');) wanted.push_back(id);
  // An empty list counts as every board, like a lone "0". In "0,2" the zero is matched as an
  // ordinary id, so that asks for boards 0 and 2 only.
  const bool all = wanted.empty() || wanted == std::vector<std::string>{"0"};
  json::array boards;
  // The second half adds the boards that have no stored rules, with NULL in place of the rules;
  // the NOT IN keeps a board from appearing twice. The ids are compared and sorted as text, so
  // "10" comes before "2".
  const auto rows = db.query(
      "SELECT fid, rules FROM board_post_rules UNION ALL SELECT CAST(id AS TEXT), NULL FROM boards"
      " WHERE CAST(id AS TEXT) NOT IN (SELECT fid FROM board_post_rules) ORDER BY fid");
  for (const auto& row : rows) {
    const std::string fid(row.at("fid").as_string());
    if (!all && std::find(wanted.begin(), wanted.end(), fid) == wanted.end()) continue;
    // Text here is a stored rule set; NULL marks a board from the second half of the query, which
    // gets generated rules.
    const auto& rules = row.at("rules");
    boards.push_back(rules.is_string() ? json::parse(rules.as_string())
                                       : json::value(postRules(fid, false, panel(true), json::array{})));
  }
  return boards;
}

json::value getSetting(SiteDb& db, const RecordedRequest& request) {
  const auto query = jsonField(request, "getSetting");
  const auto* ids = query ? query->if_contains("body") : nullptr;
  // Follows body, postInfo, forumIds. A missing or wrongly typed step makes the pointer null and
  // the later steps pass that on, so one check at the end covers them all. The pointer leads into
  // query, which has to stay alive until the ids are read.
  ids = ids && ids->is_object() ? ids->get_object().if_contains("postInfo") : nullptr;
  ids = ids && ids->is_object() ? ids->get_object().if_contains("forumIds") : nullptr;
  if (!ids || !ids->is_string()) return reply(false, "参数错误");
  auto answer = reply(true, "");
  auto body = siteSettings(db);
  // Added after the stored switches, so the board rules replace a section of the same name.
  body["postInfo"] = postInfo(db, ids->get_string());
  answer["body"] = std::move(body);
  return answer;
}

json::value setSetting(SiteDb& db, const RecordedRequest& request) {
  const auto setting = jsonField(request, "setting");
  const auto* info = setting ? setting->if_contains("body") : nullptr;
  info = info && info->is_object() ? info->get_object().if_contains("settingInfo") : nullptr;
  if (!info || !info->is_object()) return reply(false, "参数错误");
  const auto token = fieldOf(request, "accessToken").value_or("");
  // The updates below change nothing unless the row exists. Ignoring a duplicate keeps what an
  // earlier request saved under this token.
  db.run("INSERT OR IGNORE INTO member_switches (access_token) VALUES (?)", {token});
  // Each switch is written on its own and only when it came as a string, so a request with just
  // one of them leaves the other as stored.
  if (const auto* hidden = info->get_object().if_contains("hidden"); hidden && hidden->is_string())
    db.run("UPDATE member_switches SET hidden = ? WHERE access_token = ?", {*hidden, token});
  if (const auto* device = info->get_object().if_contains("deviceToken"); device && device->is_string())
    db.run("UPDATE member_switches SET device_token = ? WHERE access_token = ?", {*device, token});
  return reply(true, "设置成功");
}

}  // namespace

// Storing serialized JSON keeps the type: the number 1 is saved as 1 and the text on as "on" with
// quotes. Section and key form the primary key, so a second call replaces the first value. The
// table must exist already, which registerSettingHandlers sees to.
void setSiteSwitch(SiteDb& db, std::string_view section, std::string_view key, const boost::json::value& value) {
  db.run("INSERT OR REPLACE INTO site_switches (section, key, value) VALUES (?, ?, ?)",
         {std::string(section), std::string(key), json::serialize(value)});
}

// The tables come first because both handlers query them. The handlers hold a reference to the
// site, so it must outlive its routes.
void registerSettingHandlers(ForumSite& site) {
  createSettingTables(site.db());
  site.route("URL_SUFFIX_GET_SETTING",
             [&site](const RecordedRequest& request) { return getSetting(site.db(), request); });
  site.route("URL_SUFFIX_USER_SETTING",
             [&site](const RecordedRequest& request) { return setSetting(site.db(), request); });
}

}  // namespace forumsite
