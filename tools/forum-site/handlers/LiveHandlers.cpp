// The live-video server: binds forum members to live users (checking the member's own forum session),
// lists the videos on air with forecasts, answers one video, hands out chat tokens, keeps who is
// present in each chat room and the likes of each video, and draws the covers, avatars and photos.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteLive.h"
#include "SitePictures.h"
#include "SiteReplies.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// Serves both as the route for pictures and as the start of the addresses pictureUrl builds.
// livePicture cuts it off by its length, so all three must keep using this one constant.
constexpr std::string_view kLivePicturePath = "/zorvikFile/pic/";
// Seeded live users get this number plus their forum uid, so member 3 becomes live user 880004.
constexpr std::int64_t kFirstLiveUser = 880001;

// The anchor is given by forum uid here; seed turns it into a live user id before it is stored.
struct DemoVideo {
  const char* videoId;
  const char* title;
  const char* address;
  std::int64_t anchorUid, online, sum, praise;
  int privacy, live;
};
// The rows cover different cases: 1002 is private, 1003 has no address, and 1004 is off air, so
// videoList leaves it out while videoInfo still answers it, with photos.
constexpr DemoVideo kDemoVideos[] = {
    {"1001", "街头摄影，边走边拍", "上海市黄浦区", 3, 999, 999, 5200, 0, 1},
    {"1002", "深夜电台：聊聊老歌", "杭州市西湖区", 4, 15000, 1000, 15000, 1, 1},
    {"1003", "周末厨房：红烧肉", "", 5, 123456, 200000, 123456, 0, 1},
    {"1004", "春天的植物园", "南京市玄武区", 3, 0, 4321, 300, 0, 0},
};

// Guards the map returned by chatMakers; take it before touching that map.
std::mutex& chatMakersLock() {
  static std::mutex lock;
  return lock;
}

// Keyed by the database's address, so each database has its own maker. Remove the entry with an
// empty maker before its database goes away, or a later database at the same address would inherit
// it.
std::map<const SiteDb*, SiteLive::ChatAccountMaker>& chatMakers() {
  static std::map<const SiteDb*, SiteLive::ChatAccountMaker> makers;
  return makers;
}

// Tells the registered maker about a user's new chat token. Without a maker for this database it
// does nothing, and chatToken still answers.
void makeChatAccount(SiteDb& db, std::int64_t liveUserId, const std::string& token) {
  SiteLive::ChatAccountMaker maker;
  {
    // The maker is copied under the lock and called after it is released. A slow maker then does
    // not hold up other requests, and one that calls setChatAccountMaker itself does not deadlock.
    std::lock_guard lock(chatMakersLock());
    const auto found = chatMakers().find(&db);
    if (found != chatMakers().end()) maker = found->second;
  }
  if (maker) maker(liveUserId, token);
}

// The result has two characters for each byte, so the 16 used for tokens and secrets gives 32
// characters.
std::string liveRandomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string hex;
  for (std::size_t at = 0; at < bytes; ++at) {
    // One byte becomes two digits, high half first: 0xAB adds "a" and then "b".
    const auto byte = device() & 0xFF;
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// Read from the resource file on each call. A missing file, a missing key or a value that is not
// text all give an empty string.
std::string stationKey() {
  const auto station = hv::HVResources::readJson("Station-Setting.json");
  const auto* key = station ? hv::hv_getObjectForKey(*station, "ForumKey") : nullptr;
  return key && key->is_string() ? std::string(key->get_string()) : std::string();
}

// The last part of the text that bind hashes, so the client has to hash with the same suffix for
// its code to match.
std::string bindSuffix() {
  const auto settings = hv::HVResources::readJson("Builtin-Settings.json");
  const auto* suffix = settings ? hv::hv_getObjectForKey(*settings, "liveBindSuffix") : nullptr;
  return suffix && suffix->is_string() ? std::string(suffix->get_string()) : std::string();
}

// The fallback is used only when the key has no row. A stored value has to be text, since
// as_string throws on anything else; setNow therefore writes its number as a string.
std::string setting(SiteDb& db, std::string_view key, std::string fallback) {
  const auto rows = db.query("SELECT value FROM live_settings WHERE key = ?", {key});
  return rows.empty() ? fallback : std::string(rows.front().at("value").as_string());
}

// The clock for dates in the live replies, in milliseconds since 1970. A time stored by setNow
// replaces the system clock until it is removed, which makes forecast and play dates repeatable.
std::int64_t nowMilliseconds(SiteDb& db) {
  const auto fixed = setting(db, "now", "");
  if (!fixed.empty()) return std::stoll(fixed);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The type is 1 unless the caller passes false, as asLiveUser does for an expired login.
json::object liveFailure(std::string_view code, std::string_view text, bool shown = true) {
  return {{"rs", 0}, {"errorCode", code}, {"errorDesc", text}, {"type", shown ? 1 : 0}};
}

json::object liveSuccess(json::object result) { return {{"rs", 1}, {"result", std::move(result)}}; }

// The seed becomes the file name, and livePicture reads it back to draw the picture, so no picture
// is stored. Callers keep their kinds apart by an offset: 1200 for covers, 1300 for avatars, 1400
// for forecasts and 1500 for photos.
std::string pictureUrl(ForumSite& site, std::uint32_t seed) {
  return site.baseUrl() + std::string(kLivePicturePath) + std::to_string(seed) + ".png";
}

// The live user whose token and secret came with the request.
std::optional<json::object> liveCaller(SiteDb& db, const RecordedRequest& request) {
  const auto token = SiteReplies::field(request, "token");
  const auto secret = SiteReplies::field(request, "secret");
  // An empty token is refused before the query, so it can never match a row whose token is empty.
  if (!token || token->empty() || !secret) return std::nullopt;
  // Expired rows are left out, so a user whose tokens were expired looks the same as an unknown
  // one.
  const auto rows =
      db.query("SELECT * FROM live_users WHERE token = ? AND secret = ? AND expired = 0", {*token, *secret});
  return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// The gate for requests that need a live login: the work runs only with a valid user, and
// otherwise the expired-login failure goes back. The row passed on was read before the work
// starts, so it does not show changes the work makes.
json::value asLiveUser(SiteDb& db, const RecordedRequest& request,
                       const std::function<json::value(const json::object& user)>& work) {
  const auto user = liveCaller(db, request);
  if (!user) return liveFailure(SiteLive::kExpiredToken, "登录已过期", false);
  return work(*user);
}

void seed(SiteDb& db) {
  // One video row is enough to count as seeded, so calling createTables again neither repeats the
  // demo data nor resets likes.
  if (!db.query("SELECT 1 FROM live_videos LIMIT 1").empty()) return;
  for (std::int64_t uid = 3; uid <= 5; ++uid) {
    // The forum accounts 3 to 5 have to exist before this runs, because their names and genders
    // are read directly from the result.
    const auto account = SiteAccounts::account(db, uid);
    // Gender 2 is stored as "f" and any other value as "m". The random token and secret stand
    // until that member binds, when bind writes new ones.
    db.run("INSERT INTO live_users (live_id, forum_uid, token, secret, name, sex) VALUES (?, ?, ?, ?, ?, ?)",
           {kFirstLiveUser + uid, uid, liveRandomHex(16), liveRandomHex(16), account->at("username"),
            account->at("gender").as_int64() == 2 ? "f" : "m"});
  }
  for (const auto& video : kDemoVideos) {
    // The chat room's id is "3" put before the video's id, so video 1001 has room "31001".
    // presence, viewers and addPraise look videos up by that room id.
    db.run("INSERT INTO live_videos (video_id, chatroom_id, title, address, anchor, online, sum, praise, privacy, "
           "live) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {video.videoId, std::string("3") + video.videoId, video.title, video.address,
            kFirstLiveUser + video.anchorUid, video.online, video.sum, video.praise, video.privacy, video.live});
  }
}

json::object videoFields(ForumSite& site, const json::object& row) {
  auto& db = site.db();
  const std::string id(row.at("video_id").as_string());
  // at(0) throws when the anchor has no row, so a video may only name an anchor that is in
  // live_users.
  const auto anchor = db.query("SELECT * FROM live_users WHERE live_id = ?", {row.at("anchor")}).at(0);
  // The id also serves as a number for the cover's seed, so video ids have to be digits: 1001
  // gives picture 2201.
  const auto seedNumber = static_cast<std::uint32_t>(std::stoul(id));
  // userId is the anchor's live id and openId the forum uid; the two are not interchangeable. The
  // play date is 30 minutes before the current clock on each call, so it moves with the clock and
  // is not stored. Dates and the play status are sent as text, the counts as numbers.
  return {{"videoId", id},
          {"chatroomId", row.at("chatroom_id")},
          {"playRmtpUrl", setting(db, "streamBase", "rtmp://127.0.0.1:1935/live") + "/cam" + id},
          {"playHlsUrl", ""},
          {"playWebUrl", site.baseUrl() + "/live/watch/" + id},
          {"title", row.at("title")},
          {"address", row.at("address")},
          {"lng", "121.47"},
          {"lat", "31.23"},
          {"playDate", std::to_string(nowMilliseconds(db) - 1'800'000)},
          {"playStatus", row.at("live").as_int64() != 0 ? "1" : "0"},
          {"icon", pictureUrl(site, 1200 + seedNumber)},
          {"userId", anchor.at("live_id")},
          {"userNickname", anchor.at("name")},
          {"userIcon", pictureUrl(site, 1300 + static_cast<std::uint32_t>(anchor.at("forum_uid").as_int64()))},
          {"openId", anchor.at("forum_uid")},
          {"isFollowChat", 0},
          {"onlineNumber", row.at("online")},
          {"sumNumber", row.at("sum")},
          {"praiseNumber", row.at("praise")},
          {"isPrivacy", row.at("privacy")}};
}

json::object forecast(ForumSite& site, std::string id, std::string title, std::int64_t micDate,
                      const json::object& anchor) {
  const auto uid = static_cast<std::uint32_t>(anchor.at("forum_uid").as_int64());
  // As with videos, the id has to be digits because it is also used as a number: forecast 501 gets
  // picture 1901.
  return {{"forecastId", id},
          {"shareUrl", site.baseUrl() + "/live/forecast/" + id},
          {"userId", anchor.at("live_id")},
          {"userNickname", anchor.at("name")},
          {"userIcon", pictureUrl(site, 1300 + uid)},
          {"userDescription", "每周都有新节目"},
          {"title", std::move(title)},
          {"icon", pictureUrl(site, 1400 + static_cast<std::uint32_t>(std::stoul(id)))},
          {"micDate", std::to_string(micDate)},
          {"isFollow", 0},
          {"userSex", anchor.at("sex")}};
}

json::array forecasts(ForumSite& site, const std::optional<json::object>& viewer) {
  auto& db = site.db();
  const auto now = nowMilliseconds(db);
  // Throws for a member without a live user; the uids used below are the three that seed creates.
  const auto anchor = [&](std::int64_t uid) {
    return db.query("SELECT * FROM live_users WHERE forum_uid = ?", {uid}).at(0);
  };
  // Start times are offsets from the clock, so the list does not go stale. They cover a wait of
  // more than a day (25 hours), one of hours and minutes (2 hours 5 minutes), one under a minute
  // (40 seconds) and a start that passed an hour ago.
  json::array list{forecast(site, "501", "明晚八点：城市夜景", now + 25 * 3'600'000, anchor(3)),
                   forecast(site, "502", "下午茶时间", now + (2 * 60 + 5) * 60'000, anchor(4)),
                   forecast(site, "503", "马上开始：吉他弹唱", now + 40'000, anchor(5)),
                   forecast(site, "504", "昨天的节目", now - 3'600'000, anchor(3))};
  // A caller with a valid live login also gets a forecast of their own.
  if (viewer) list.push_back(forecast(site, "505", "我的直播预告", now + 3 * 3'600'000, *viewer));
  return list;
}

json::value videoList(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  json::array videos;
  for (const auto& row : db.query("SELECT * FROM live_videos WHERE live = 1 ORDER BY video_id")) {
    videos.push_back(videoFields(site, row));
  }
  std::string digits = "0";  // grown in place: the release build's compiler misreads "0" + a moved string
  digits += SiteReplies::fieldOr(request, "limit").substr(0, 9);
  // The leading zero turns an empty limit into 0 and keeps text such as "abc" from throwing, since
  // parsing stops after the zero. Nine characters at most fit the type easily: "20" is read as
  // "020" and gives 20.
  const auto limit = std::stoll(digits);
  // The limit is only echoed: all videos on air are sent at once, hence hasNext 0. No login is
  // needed here; liveCaller merely decides whether the viewer's own forecast is added.
  return liveSuccess({{"count", videos.size()},
                      {"hasNext", 0},
                      {"skip", 0},
                      {"limit", limit},
                      {"video", std::move(videos)},
                      {"forecast", forecasts(site, liveCaller(db, request))}});
}

json::value videoInfo(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  return asLiveUser(db, request, [&](const json::object&) -> json::value {
    const auto rows = db.query("SELECT * FROM live_videos WHERE video_id = ?", {SiteReplies::fieldOr(request, "videoId")});
    if (rows.empty()) return liveFailure("02000301", "直播不存在");
    json::object result{{"video", videoFields(site, rows.front())}, {"isLive", rows.front().at("live")}};
    // A video that is off air also gets three photos, dated from 24 hours before the clock and ten
    // minutes apart.
    if (rows.front().at("live").as_int64() == 0) {
      const auto base = nowMilliseconds(db) - 86'400'000;
      json::array photos;
      for (std::uint32_t at = 0; at < 3; ++at) {
        photos.push_back({{"url", pictureUrl(site, 1500 + at)}, {"date", std::to_string(base + at * 600'000)}});
      }
      result["iconlist"] = std::move(photos);
    }
    return liveSuccess(std::move(result));
  });
}

// Ties a forum member to a live user and hands out the token and secret that asLiveUser asks for
// later. This request is checked against the forum session instead, as the caller may have no live
// token yet.
json::value bind(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto openId = SiteReplies::fieldOr(request, "openId");
  const auto forumKey = SiteReplies::fieldOr(request, "forumKey");
  const auto member = SiteAccounts::caller(db, request);
  // The expected code is the MD5 of the forum key, the open id and the suffix joined in that
  // order, with nothing between them.
  const auto code = hv::stringFromMD5(forumKey + openId + bindSuffix());
  // The session must belong to the very member named by openId, so a member cannot bind another's
  // account. The code is tested for presence before it is read. All causes share one failure, so
  // the reply does not tell which check failed.
  if (member.check != SiteAccounts::Check::Member || std::to_string(member.uid) != openId ||
      forumKey != stationKey() || !code || SiteReplies::fieldOr(request, "code") != *code) {
    return liveFailure("02000201", "绑定失败，请重新登录论坛");
  }
  // Each bind makes a new pair and overwrites the old one, so a login made earlier on another
  // device stops working.
  const auto token = liveRandomHex(16), secret = liveRandomHex(16);
  const auto name = SiteReplies::fieldOr(request, "openName");
  const auto sex = SiteReplies::fieldOr(request, "openSex");
  // Has to be asked before the insert below, or it would never be true. Members 3 to 5 already
  // have a row from seed, so even their first bind reports isFirst "0".
  const bool first = !SiteLive::liveUserOf(db, member.uid);
  if (first) {
    // No live_id is given, so SQLite assigns one, normally the highest in the table plus one;
    // right after seeding that is 880007.
    db.run("INSERT INTO live_users (forum_uid, token, secret, name, sex, description) VALUES (?, ?, ?, ?, ?, ?)",
           {member.uid, token, secret, name, sex, SiteReplies::fieldOr(request, "openDescription")});
  } else {
    // Clearing expired is what lets a member back in after expireTokensOf. The live id and the
    // stored description stay as they were.
    db.run("UPDATE live_users SET token = ?, secret = ?, expired = 0, name = ?, sex = ? WHERE forum_uid = ?",
           {token, secret, name, sex, member.uid});
  }
  // Read back for the live id, which may just have been assigned, and for the description, which
  // an update does not take from the request.
  const auto user = db.query("SELECT * FROM live_users WHERE forum_uid = ?", {member.uid}).at(0);
  // The nickname and icon are returned as they were sent and are not stored. Other replies use the
  // stored name and a drawn avatar.
  return liveSuccess({{"token", token},
                      {"secret", secret},
                      {"isFirst", first ? "1" : "0"},
                      {"platformToken", json::object{{"accessToken", ""}, {"openId", ""}}},
                      {"user",
                       {{"userId", user.at("live_id")},
                        {"userName", name},
                        {"userNickname", SiteReplies::fieldOr(request, "openNickname")},
                        {"userIcon", SiteReplies::fieldOr(request, "openIcon")},
                        {"registerDate", "2026-12-01"},
                        {"registerSource", "5"},
                        {"userSex", sex},
                        {"description", user.at("description")}}}});
}

json::value chatToken(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  return asLiveUser(db, request, [&](const json::object& user) -> json::value {
    const auto token = liveRandomHex(16);
    // Each request replaces the user's former chat token. The new one is stored before the maker
    // hears of it, so the database is already up to date when the maker runs.
    db.run("UPDATE live_users SET im_token = ? WHERE live_id = ?", {token, user.at("live_id")});
    makeChatAccount(db, user.at("live_id").as_int64(), token);
    return liveSuccess({{"token", token}});
  });
}

std::optional<json::object> videoOfRoom(SiteDb& db, const std::string& chatroomId) {
  // chatroom_id is unique in the table, so there is at most one row.
  const auto rows = db.query("SELECT * FROM live_videos WHERE chatroom_id = ?", {chatroomId});
  return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// Handles both joining and leaving, told apart by the flag that the routes pass in.
json::value presence(ForumSite& site, const RecordedRequest& request, bool join) {
  auto& db = site.db();
  return asLiveUser(db, request, [&](const json::object& user) -> json::value {
    const auto room = SiteReplies::fieldOr(request, "chatroomId");
    if (!videoOfRoom(db, room)) return liveFailure("02000302", "聊天室不存在");
    if (join) {
      // Joining twice is harmless: the primary key over room and user makes the second insert a
      // no-op. Leaving a room one is not in deletes nothing and also answers rs 1.
      db.run("INSERT OR IGNORE INTO live_presence (chatroom_id, live_id) VALUES (?, ?)", {room, user.at("live_id")});
    } else {
      db.run("DELETE FROM live_presence WHERE chatroom_id = ? AND live_id = ?", {room, user.at("live_id")});
    }
    return json::object{{"rs", 1}};
  });
}

json::value viewers(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  return asLiveUser(db, request, [&](const json::object&) -> json::value {
    const auto room = SiteReplies::fieldOr(request, "chatroomId");
    const auto video = videoOfRoom(db, room);
    if (!video) return liveFailure("02000302", "聊天室不存在");
    json::array users;
    // Ordered by rowid, which follows the order in which the users joined.
    const auto present = db.query(
        "SELECT u.* FROM live_presence p JOIN live_users u ON u.live_id = p.live_id WHERE p.chatroom_id = ? "
        "ORDER BY p.rowid",
        {room});
    for (const auto& row : present) {
      users.push_back({{"userId", row.at("live_id")},
                       {"name", row.at("name")},
                       {"icon", pictureUrl(site, 1300 + static_cast<std::uint32_t>(row.at("forum_uid").as_int64()))},
                       {"forumKey", stationKey()},
                       {"openId", std::to_string(row.at("forum_uid").as_int64())}});
    }
    // A fixed guest with another forum's key is added to each room, so the list is never empty and
    // its users do not all belong to this forum.
    users.push_back({{"userId", 990001},
                     {"name", "远方来客"},
                     {"icon", pictureUrl(site, 1399)},
                     {"forumKey", SiteLive::kForeignForumKey},
                     {"openId", "77"}});
    // The list is copied, not moved, because its size is read on the next line. With two members
    // present in room 31001, count is "3" including the guest, while onlineNumber is the stored
    // 999 plus the 2 present, 1001.
    return liveSuccess({{"users", users},
                        {"count", std::to_string(users.size())},
                        {"praiseNumber", video->at("praise")},
                        {"onlineNumber", video->at("online").as_int64() + static_cast<std::int64_t>(present.size())}});
  });
}

json::value addPraise(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  return asLiveUser(db, request, [&](const json::object&) -> json::value {
    // The videoId field carries the chat room's id here, so "31001" is accepted and "1001" is not.
    const auto room = SiteReplies::fieldOr(request, "videoId");
    const auto num = SiteReplies::fieldOr(request, "num");
    // One to four digits, so stoi below cannot fail or overflow; it runs only after this test has
    // passed. "0" is turned down by the check for less than 1, which leaves 1 to 9999 likes per
    // request.
    const bool digits = !num.empty() && num.size() <= 4 && num.find_first_not_of("0123456789") == std::string::npos;
    if (!videoOfRoom(db, room) || !digits || std::stoi(num) < 1) return liveFailure("02000303", "点赞失败");
    // The database does the addition, so likes that arrive together are not lost as they could be
    // if the count were read first and written back.
    db.run("UPDATE live_videos SET praise = praise + ? WHERE chatroom_id = ?", {std::stoi(num), room});
    return json::object{{"rs", 1}};
  });
}

std::optional<RawReply> livePicture(const RecordedRequest& request) {
  // Relies on the path starting with the prefix this handler is registered under; substr throws if
  // the path is shorter than that.
  const std::string name = request.path.substr(kLivePicturePath.size());
  // Twelve characters with ".png" leave at most eight digits, which fit the 32-bit seed.
  if (!name.ends_with(".png") || name.size() > 12) return std::nullopt;
  const auto stem = name.substr(0, name.size() - 4);
  if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto seedNumber = static_cast<std::uint32_t>(std::stoul(stem));
  // Seeds from 1300 to 1399 are avatars and drawn 96 by 96: 1303 is member 3. Others, such as
  // cover 2201, are drawn 320 by 180.
  const bool square = seedNumber >= 1300 && seedNumber < 1400;
  return RawReply{"image/png", SitePictures::drawPng(seedNumber, square ? 96 : 320, square ? 96 : 180)};
}

}  // namespace

// Can be called again on a database that is already set up, since existing tables and data are
// kept. The unique forum_uid allows one live user per member, which bind relies on when it chooses
// between insert and update.
void SiteLive::createTables(SiteDb& db) {
  db.exec(R"(
    CREATE TABLE IF NOT EXISTS live_settings (key TEXT PRIMARY KEY, value TEXT);
    CREATE TABLE IF NOT EXISTS live_users (live_id INTEGER PRIMARY KEY, forum_uid INTEGER UNIQUE, token TEXT,
                                           secret TEXT, expired INTEGER DEFAULT 0, name TEXT, sex TEXT DEFAULT '',
                                           description TEXT DEFAULT '', im_token TEXT DEFAULT '');
    CREATE TABLE IF NOT EXISTS live_videos (video_id TEXT PRIMARY KEY, chatroom_id TEXT UNIQUE, title TEXT,
                                            address TEXT, anchor INTEGER, online INTEGER, sum INTEGER,
                                            praise INTEGER, privacy INTEGER, live INTEGER);
    CREATE TABLE IF NOT EXISTS live_presence (chatroom_id TEXT, live_id INTEGER, PRIMARY KEY (chatroom_id, live_id));
  )");
  // Comes after the tables, which it queries and fills.
  seed(db);
}

// Replaces the maker for this database; an empty one removes the entry.
void SiteLive::setChatAccountMaker(SiteDb& db, ChatAccountMaker maker) {
  std::lock_guard lock(chatMakersLock());
  if (maker) {
    chatMakers()[&db] = std::move(maker);
  } else {
    chatMakers().erase(&db);
  }
}

void SiteLive::expireTokensOf(SiteDb& db, std::int64_t forumUid) {
  // The tokens stay in the row but no longer match in liveCaller, so the member's next request
  // that needs a login gets the expired-login failure. Binding again lifts it.
  db.run("UPDATE live_users SET expired = 1 WHERE forum_uid = ?", {forumUid});
}

void SiteLive::setStreamBase(SiteDb& db, const std::string& base) {
  // The key is the primary key, so a second call replaces the first value. Replies built
  // afterwards use it, and no restart is needed.
  db.run("INSERT OR REPLACE INTO live_settings (key, value) VALUES ('streamBase', ?)", {base});
}

void SiteLive::setNow(SiteDb& db, std::optional<std::int64_t> milliseconds) {
  // No value removes the row, and nowMilliseconds goes back to the system clock.
  if (!milliseconds) {
    db.run("DELETE FROM live_settings WHERE key = 'now'");
    return;
  }
  db.run("INSERT OR REPLACE INTO live_settings (key, value) VALUES ('now', ?)", {std::to_string(*milliseconds)});
}

std::optional<std::int64_t> SiteLive::liveUserOf(SiteDb& db, std::int64_t forumUid) {
  const auto rows = db.query("SELECT live_id FROM live_users WHERE forum_uid = ?", {forumUid});
  return rows.empty() ? std::nullopt : std::optional(rows.front().at("live_id").as_int64());
}

// Takes the video's own id, not the room id that addPraise expects. An unknown video gives 0, the
// same as one without likes.
std::int64_t SiteLive::praiseOf(SiteDb& db, const std::string& videoId) {
  const auto rows = db.query("SELECT praise FROM live_videos WHERE video_id = ?", {videoId});
  return rows.empty() ? 0 : rows.front().at("praise").as_int64();
}

void registerLiveHandlers(ForumSite& site) {
  // The tables have to be there before a request can reach the handlers below. The handlers keep a
  // reference to the site, so it must outlive them.
  SiteLive::createTables(site.db());
  site.route("/zorvikApi/live/hvVideo.json", [&site](const RecordedRequest& r) { return videoList(site, r); });
  site.route("/zorvikApi/live/getHvVideo.json", [&site](const RecordedRequest& r) { return videoInfo(site, r); });
  site.route("/zorvikApi/user/loginBindHv.json", [&site](const RecordedRequest& r) { return bind(site, r); });
  site.route("/zorvikApi/talk/getToken.json", [&site](const RecordedRequest& r) { return chatToken(site, r); });
  site.route("/zorvikApi/talk/joinChatroom.json",
             [&site](const RecordedRequest& r) { return presence(site, r, true); });
  site.route("/zorvikApi/talk/quitChatroom.json",
             [&site](const RecordedRequest& r) { return presence(site, r, false); });
  site.route("/zorvikApi/talk/queryChatroom.json", [&site](const RecordedRequest& r) { return viewers(site, r); });
  site.route("/zorvikApi/video/addPraise.json", [&site](const RecordedRequest& r) { return addPraise(site, r); });
  site.routeFiles(kLivePicturePath, [](const RecordedRequest& r) { return livePicture(r); });
}

}  // namespace forumsite
