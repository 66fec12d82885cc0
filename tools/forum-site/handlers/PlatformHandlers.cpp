// The app-builder's services beside the forum: the update notice of test builds, the
// platform heartbeat and the push-token registry.
#include "ForumSite.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// The fallback applies only when the field is absent. A field sent empty is returned as empty,
// which is why the callers test the result with empty().
std::string fieldOr(const RecordedRequest& request, const std::string& name, std::string fallback = {}) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? fallback : it->second;
}

// The common success envelope, returned as an object so that updateNotice can add its own keys to
// it.
json::object ok() { return {{"rs", 1}, {"head", {{"errCode", ""}, {"errInfo", ""}, {"alert", 0}}}}; }

// The counterpart of ok: rs is 0, alert is 1 and info is the message for the user.
json::object failure(std::string_view info) {
  return {{"rs", 0}, {"head", {{"errCode", "00000001"}, {"errInfo", info}, {"alert", 1}}}};
}

// Can run at each start, as existing tables and an existing build row are left as they are.
void createPlatformTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS app_builds (version_code INTEGER PRIMARY KEY, ver_name TEXT, app_name TEXT, link "
      "TEXT,"
      " description TEXT, size INTEGER, time INTEGER, show_detail INTEGER);"
      "CREATE TABLE IF NOT EXISTS installations (imsi TEXT PRIMARY KEY, package_name TEXT, user_id TEXT, beats "
      "INTEGER);"
      "CREATE TABLE IF NOT EXISTS push_tokens (device_token TEXT PRIMARY KEY, forum_key TEXT, user_id TEXT)");
  // OR IGNORE goes by version_code, so a stored row 20500 that was edited later isn't overwritten.
  db.run(
      "INSERT OR IGNORE INTO app_builds VALUES (20500, '2.5.0', '霍尔凡论坛', '/download',"
      " '1. 帖子页支持语音回复\n2. 修复若干问题', 18350000, 1765584000, 1)");
}

// Offers the newest build when it is newer than the asking one.
json::value updateNotice(SiteDb& db, const RecordedRequest& request) {
  if (fieldOr(request, "forumKey").empty()) return failure("缺少站点标识");
  // atoll gives 0 for text that isn't a number, so such a client, like one that sends no version,
  // is offered the newest build. A client at 20400 is offered 20500, while one already at 20500
  // matches no row.
  const auto asking = std::atoll(fieldOr(request, "versionCode", "0").c_str());
  // A link stored as a path is the site's download page, which offers the same build.
  const auto rows = db.query(
      "SELECT *, site_address(link) AS address FROM app_builds WHERE version_code > ? ORDER BY "
      "version_code DESC LIMIT 1",
      {static_cast<std::int64_t>(asking)});
  auto answer = ok();
  // Having nothing newer is still a success: the answer then simply has no update key.
  if (rows.empty()) return answer;
  const auto& build = rows.front();
  answer["update"] = json::object{
      {"id", build.at("version_code")},         {"app_name", build.at("app_name")}, {"type", 1},
      {"ver_name", build.at("ver_name")},       {"link", build.at("address")},      {"desc", build.at("description")},
      {"show_detail", build.at("show_detail")}, {"time", build.at("time")},         {"size", build.at("size")}};
  answer["logo_url"] = "";
  return answer;
}

// Keeps one row per imsi and counts its calls in beats.
json::value platformHeart(SiteDb& db, const RecordedRequest& request) {
  const auto imsi = fieldOr(request, "imsi");
  if (imsi.empty()) return failure("缺少设备标识");
  // The first call stores beats as 1. On a conflict, excluded means the values just offered, while
  // plain beats is the stored count, so a third call leaves 3. Package and user always take the
  // latest values, even empty ones.
  db.run(
      "INSERT INTO installations (imsi, package_name, user_id, beats) VALUES (?, ?, ?, 1)"
      " ON CONFLICT(imsi) DO UPDATE SET package_name = excluded.package_name, user_id = excluded.user_id,"
      " beats = beats + 1",
      {imsi, fieldOr(request, "packageName"), fieldOr(request, "userId")});
  return ok();
}

// The token is the key, so registering it again under another user moves it to that user and adds
// no second row.
json::value addDeviceToken(SiteDb& db, const RecordedRequest& request) {
  const auto token = fieldOr(request, "deviceToken");
  if (token.empty()) return failure("缺少设备令牌");
  db.run(
      "INSERT INTO push_tokens (device_token, forum_key, user_id) VALUES (?, ?, ?)"
      " ON CONFLICT(device_token) DO UPDATE SET forum_key = excluded.forum_key, user_id = excluded.user_id",
      {token, fieldOr(request, "forumKey"), fieldOr(request, "userId")});
  return ok();
}

}  // namespace

// Creates the tables first, since the handlers query them without checking. The lambdas capture
// site by reference and fetch the database on each request, so site must outlive its routes.
void registerPlatformHandlers(ForumSite& site) {
  createPlatformTables(site.db());
  site.route("/picsdk/push/update.do", [&site](const RecordedRequest& r) { return updateNotice(site.db(), r); });
  site.route("/message/heart.do", [&site](const RecordedRequest& r) { return platformHeart(site.db(), r); });
  site.route("/tessaly/push/addDeviceToken.do",
             [&site](const RecordedRequest& r) { return addDeviceToken(site.db(), r); });
}

}  // namespace forumsite
