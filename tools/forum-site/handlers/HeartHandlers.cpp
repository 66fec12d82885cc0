// The forum heartbeat: how often to ask, and what is unread for the member. Other areas
// (notices, private messages) raise the unread rows; a member reads them back here.
#include "ForumSite.h"
#include "SiteMessages.h"

namespace forumsite {
namespace {

namespace json = boost::json;

void createHeartTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS heart_unread (access_token TEXT NOT NULL, kind TEXT NOT NULL,"
      " count INTEGER NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (access_token, kind));"
      "CREATE TABLE IF NOT EXISTS heart_pm (access_token TEXT NOT NULL, from_uid INTEGER, plid INTEGER,"
      " pmid INTEGER, time INTEGER);"
      "CREATE TABLE IF NOT EXISTS heart_settings (extern_info TEXT)");
}

std::vector<json::object> unreadNotices(SiteDb& db, const json::value& uid, const char* kind) {
  return db.query(
      "SELECT count(*) AS count, coalesce(max(CAST(coalesce(json_extract(data, '$.replied_date'), "
      "json_extract(data, '$.dateline')) AS INTEGER)), 0) AS time FROM notices WHERE uid = ? AND kind = ? AND unread = 1",
      {uid, kind});
}

json::value heart(SiteDb& db, const RecordedRequest& request) {
  json::object body;
  if (auto periods = SiteMessages::heartPeriods(db)) body["externInfo"] = std::move(*periods);
  const auto token = request.fields.find("accessToken");
  if (token != request.fields.end() && !token->second.empty()) {
    const auto member = db.query("SELECT uid FROM sessions WHERE token = ? AND expired = 0", {token->second});
    for (const auto& [kind, noticeKind] : {std::pair{"replyInfo", "post"}, {"atMeInfo", "at"}, {"friendInfo", "friend"}}) {
      auto rows =
          db.query("SELECT count, time FROM heart_unread WHERE access_token = ? AND kind = ?", {token->second, kind});
      // Without a row set for the test, the member's unread notices: how many, and the newest one's time.
      if (rows.empty() && !member.empty()) rows = unreadNotices(db, member.front().at("uid"), noticeKind);
      body[kind] = rows.empty() ? json::object{{"count", 0}, {"time", 0}} : rows.front();
    }
    json::array pms;
    for (auto& row :
         db.query("SELECT from_uid AS fromUid, plid, pmid, time FROM heart_pm WHERE access_token = ?", {token->second}))
      pms.push_back(std::move(row));
    body["pmInfos"] = std::move(pms);
  }
  return json::object{{"rs", 1}, {"head", {{"errCode", ""}, {"errInfo", ""}, {"alert", 0}}}, {"body", body}};
}

}  // namespace

void registerHeartHandlers(ForumSite& site) {
  createHeartTables(site.db());
  site.route("URL_SUFFIX_NEWHEARTBEAT", [&site](const RecordedRequest& r) { return heart(site.db(), r); });
}

}  // namespace forumsite
