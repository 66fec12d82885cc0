// User lists, the @-list, follows and the blacklist, the daily sign-in, the member's
// position and what is near it.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePictures.h"
#include "SiteReplies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;

// signIn adds these to the account and also builds its success message from them, so a change here
// changes both the amount booked and the text shown.
constexpr int kSignInScore = 5;
constexpr int kSignInGold = 1;

// Enough topics around the demo members for several pages, spread over a few kilometres.
void seedMoreNearbyTopics(SiteDb& db) {
  // The index below is id % 6, so the number of entries here and that divisor must change
  // together.
  constexpr const char* kPlaces[] = {"胡同里的咖啡馆", "公园晨练", "老字号早点", "街角书店", "周末市集", "河边夜跑"};
  db.transaction([&](SiteDb& t) {
    // Ids 101 and 102 are inserted by createPeopleTables, so the loop starts at 103. Its 43 rows
    // move steadily east and south: topic 103 lies at 116.4003, 39.9069 and topic 145 at 116.4465,
    // 39.8775, which gives distance sorting clearly different values.
    for (int id = 103; id <= 145; ++id) {
      const std::string place = kPlaces[id % 6];
      // A plain INSERT, so an id that already exists would break the primary key. This function
      // may therefore run only once per database, which the check on positions in
      // createPeopleTables ensures. For id 103 the place is entry 1 and the title ends in 3.
      t.run("INSERT INTO nearby_topics VALUES (?, 2, '茶馆', ?, ?, ?, ?, '北京市东城区', ?, ?)",
            {id, place + "（" + std::to_string(id - 100) + "）", "附近的朋友分享：" + place + "，欢迎一起来",
             2 + id % 4, id % 2 ? "小明" : "小红", 116.397 + (id - 100) * 0.0011, 39.909 - (id - 100) * 0.0007});
    }
  });
}

void createPeopleTables(SiteDb& db) {
  // The primary key over uid and day allows one sign-in per member and day.
  db.exec(
      "CREATE TABLE IF NOT EXISTS signins (uid INTEGER NOT NULL, day TEXT NOT NULL, PRIMARY KEY (uid, day))");
  // Keyed by uid alone, so a member has at most one position and a new report replaces the old
  // one.
  db.exec(
      "CREATE TABLE IF NOT EXISTS positions (uid INTEGER PRIMARY KEY, longitude REAL NOT NULL, latitude REAL NOT NULL, "
      "location TEXT NOT NULL DEFAULT '')");
  // topic_id is matched with topics.id when the nearby list is read. The board, title, subject and
  // author columns kept here are used where that join finds nothing.
  db.exec(
      "CREATE TABLE IF NOT EXISTS nearby_topics (topic_id INTEGER PRIMARY KEY, board_id INTEGER, board_name TEXT, "
      "title TEXT, subject TEXT, uid INTEGER, user_nick_name TEXT, location TEXT, longitude REAL, latitude REAL)");
  // An empty positions table is the sign of a fresh database and decides the seeding of both
  // tables. Once a single position exists, neither the members' positions nor the nearby topics
  // are inserted again at the next start.
  if (!db.query("SELECT 1 FROM positions LIMIT 1").empty()) return;
  db.exec(
      "INSERT INTO positions (uid, longitude, latitude, location) VALUES "
      "(2, 116.397, 39.909, '北京市东城区'), (3, 116.410, 39.915, '北京市东城区王府井'), "
      "(5, 121.473, 31.230, '上海市黄浦区')");
  // No column list is given here or in seedMoreNearbyTopics, so the values depend on the column
  // order of the CREATE TABLE above.
  db.exec(
      "INSERT INTO nearby_topics VALUES "
      "(101, 1, '灌水乐园', '天安门广场看升旗', '今天早上五点就到了，人山人海', 2, '小明', '北京市东城区', 116.397, 39.905), "
      "(102, 2, '摄影天地', '王府井夜景', '随手拍了几张，大家看看', 3, '小红', '北京市东城区王府井', 116.411, 39.914)");
  seedMoreNearbyTopics(db);
}

// Great-circle distance by the haversine formula, with arguments in degrees and longitude first.
// Callers multiply the result by 1000 for metres. Between the seeded positions of members 2 and 3
// (116.397, 39.909 and 116.410, 39.915) it gives about 1.29.
double kilometres(double lng1, double lat1, double lng2, double lat2) {
  constexpr double radius = 6371.0, rad = 3.14159265358979323846 / 180.0;
  const double dLat = (lat2 - lat1) * rad, dLng = (lng2 - lng1) * rad;
  // The east-west part is scaled by the cosines of both latitudes, because a degree of longitude
  // gets shorter away from the equator.
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
  return 2 * radius * std::asin(std::sqrt(a));
}

// Reads a field as a number, and gives nullopt when it is absent, empty or not wholly numeric, so
// callers can tell a missing coordinate from a real 0.
std::optional<double> coordinate(const RecordedRequest& request, std::string_view name) {
  const auto text = R::field(request, name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  // strtod stops at the first character it can't use, so "116.4abc" parses but leaves end before
  // the end of the text and is refused. The isfinite test is needed because strtod also accepts
  // "nan" and "inf", and a NaN distance would break the ordering that the sorts rely on.
  if (end != text->c_str() + text->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Tests one direction only: from is the member who follows or blocks, to is the one followed or
// blocked. A table name can't be bound as an SQL parameter, so it is joined into the text; the
// callers here pass only fixed literals.
bool isRelated(SiteDb& db, std::string_view table, std::int64_t from, std::int64_t to) {
  return !db.query("SELECT 1 FROM " + std::string(table) + " WHERE uid = ? AND target = ?", {from, to}).empty();
}

// Builds the query without ORDER BY, which userList appends. Each variant refers to its member as
// ?1, even where it appears once, so the caller binds exactly one value whatever the type. An
// unknown type falls through to the list of everyone else.
std::string listSql(std::string_view type) {
  // The LEFT JOIN keeps accounts that have no position; their longitude, latitude and location
  // come back null, and userList has to allow for that.
  const std::string columns =
      "SELECT a.uid, a.username, site_address(a.avatar) AS avatar, a.gender, a.title, a.signature, a.score, a.created, "
      "p.longitude, p.latitude, p.location FROM accounts a LEFT JOIN positions p ON p.uid = a.uid ";
  if (type == "follow") return columns + "WHERE a.uid IN (SELECT target FROM follows WHERE uid = ?1)";
  if (type == "followed") return columns + "WHERE a.uid IN (SELECT uid FROM follows WHERE target = ?1)";
  if (type == "friend") {
    // Friends are members who follow each other: f is the follow made by ?1 and g the same pair
    // reversed. With rows (2, 3), (3, 2) and (2, 5), member 2 has 3 as a friend but not 5.
    return columns +
           "WHERE a.uid IN (SELECT f.target FROM follows f JOIN follows g ON g.uid = f.target AND g.target = f.uid "
           "WHERE f.uid = ?1)";
  }
  if (type == "recommend") return columns + "WHERE a.uid <> ?1 AND a.score >= 100";
  return columns + "WHERE a.uid <> ?1";
}

// Whose follows a list shows; the lists of everyone (the nearby list among them) leave out the member looking.
bool listsSomeonesFollows(std::string_view type) { return type == "follow" || type == "followed" || type == "friend"; }

// Open to guests as well: only an expired token is turned away, and a guest merely gets 0 for the
// blacklist and follow flags. Rows are read whole, given a distance, sorted if asked and then cut
// to the page.
boost::json::value userList(SiteDb& db, const RecordedRequest& request) {
  const auto viewer = A::caller(db, request);
  if (viewer.check == A::Check::Expired) return R::expiredToken();
  // Without a uid field the list is about the viewer.
  const auto uid = R::integerField(request, "uid", viewer.uid);
  const auto page = R::pageOf(request);
  const auto lng = coordinate(request, "longitude"), lat = coordinate(request, "latitude");
  const std::string type = R::fieldOr(request, "type", "all");
  // The one bound value changes its meaning with the type: for follow, followed and friend it is
  // the member whose relations are listed, otherwise the viewer to be left out. The second sort
  // key, uid, keeps accounts with equal created values in a fixed order from page to page.
  auto rows = db.query(listSql(type) + " ORDER BY a.created DESC, a.uid", {listsSomeonesFollows(type) ? uid : viewer.uid});
  boost::json::array list;
  for (auto& row : rows) {
    const auto other = row.at("uid").as_int64();
    // Declared as double so that the JSON value is a double even when it stays 0; the sort below
    // reads it with as_double, which fails on an integer value.
    double distance = 0;
    // is_double is false for the null left by the join, so a member without a position keeps
    // distance 0.
    if (lng && lat && row.at("longitude").is_double()) {
      distance = kilometres(*lng, *lat, row.at("longitude").as_double(), row.at("latitude").as_double()) * 1000;
    }
    // lastLogin and dateline both come from created, multiplied by 1000. The two relation lookups
    // run only for a member, since && stops before them for a guest.
    list.push_back(boost::json::object{
        {"uid", other},
        {"name", row.at("username")},
        {"icon", row.at("avatar")},
        {"gender", row.at("gender")},
        {"level", row.at("title")},
        {"signature", row.at("signature")},
        {"credits", row.at("score")},
        {"status", 1},
        {"is_black", viewer.check == A::Check::Member && isRelated(db, "blacklist", viewer.uid, other) ? 1 : 0},
        {"is_friend", viewer.check == A::Check::Member && isRelated(db, "follows", viewer.uid, other) ? 1 : 0},
        {"lastLogin", row.at("created").as_int64() * 1000},
        {"dateline", row.at("created").as_int64() * 1000},
        {"location", row.at("location").is_string() ? row.at("location") : boost::json::value("")},
        {"distance", distance}});
  }
  // Distance is computed here and not in SQL, so this sort must come before the page is cut. Being
  // stable, it leaves equal distances in the query's order, newest account first.
  if (R::fieldOr(request, "orderBy") == "distance") {
    std::stable_sort(list.begin(), list.end(), [](const boost::json::value& a, const boost::json::value& b) {
      return a.at("distance").as_double() < b.at("distance").as_double();
    });
  }
  // Both ends are clamped to the list, so a page past the end is empty. With 48 rows, offset 40
  // and size 20, the slice runs from 40 to 48 and has_next is 0.
  const auto first = std::min<std::size_t>(list.size(), static_cast<std::size_t>(page.offset()));
  const auto last = std::min<std::size_t>(list.size(), first + static_cast<std::size_t>(page.size));
  return R::success({{"list", boost::json::array(list.begin() + static_cast<std::ptrdiff_t>(first),
                                                 list.begin() + static_cast<std::ptrdiff_t>(last))},
                     {"has_next", last < list.size() ? 1 : 0}});
}

boost::json::value atList(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto page = R::pageOf(request);
    // One row past the page says whether another follows.
    const auto rows = db.query(
        "SELECT a.uid, a.username FROM follows f JOIN accounts a ON a.uid = f.target WHERE f.uid = ? ORDER BY a.uid "
        "LIMIT ? OFFSET ?",
        {uid, page.size + 1, page.offset()});
    boost::json::array list;
    // The loop stops at page.size, so the extra row is counted for has_next but not sent: with
    // size 20 and 21 rows read, 20 go out and has_next is 1.
    for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
      list.push_back(boost::json::object{{"uid", rows[i].at("uid")}, {"name", rows[i].at("username")}});
    }
    const bool more = static_cast<std::int64_t>(rows.size()) > page.size;
    return R::success({{"list", std::move(list)}, {"has_next", more ? 1 : 0}});
  });
}

// Handles all four changes of relation. The request's uid field names the other member, while the
// acting member comes from asMember. The checks on the target come first and so apply to each
// operation.
boost::json::value follow(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto target = R::integerField(request, "uid", 0);
    if (!A::account(db, target)) return R::failure("用户不存在");
    if (target == uid) return R::failure("不能对自己操作");
    const auto type = R::fieldOr(request, "type");
    if (type == "follow") {
      // OR IGNORE lets a repeated follow end in the same success answer as the first.
      db.run("INSERT OR IGNORE INTO follows (uid, target) VALUES (?, ?)", {uid, target});
      return R::success({}, "关注成功");
    }
    if (type == "unfollow") {
      // Deleting a row that isn't there is no error, so unfollowing twice also succeeds.
      db.run("DELETE FROM follows WHERE uid = ? AND target = ?", {uid, target});
      return R::success({}, "取消关注成功");
    }
    if (type == "black") {
      // Blocking writes only to blacklist; an existing follow of the same member stays in place.
      db.run("INSERT OR IGNORE INTO blacklist (uid, target) VALUES (?, ?)", {uid, target});
      return R::success({}, "已加入黑名单");
    }
    if (type == "delblack") {
      db.run("DELETE FROM blacklist WHERE uid = ? AND target = ?", {uid, target});
      return R::success({}, "已移出黑名单");
    }
    return R::failure("未知操作");
  });
}

boost::json::value signIn(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    // A return inside the transaction's lambda leaves only that lambda, so the outcome is carried
    // out through this flag.
    bool counted = false;
    db.transaction([&](SiteDb& t) {
      // The day is taken in the server's local time, here and in the insert, so a new sign-in
      // becomes possible at local midnight. Check, insert and reward share one transaction so that
      // the day's row and the score belong together.
      if (!t.query("SELECT 1 FROM signins WHERE uid = ? AND day = date('now', 'localtime')", {uid}).empty()) return;
      t.run("INSERT INTO signins (uid, day) VALUES (?, date('now', 'localtime'))", {uid});
      t.run("UPDATE accounts SET score = score + ?, gold = gold + ? WHERE uid = ?", {kSignInScore, kSignInGold, uid});
      counted = true;
    });
    if (!counted) return R::failure("今天已经签到过了，明天再来吧");
    return R::success({}, "签到成功，积分+" + std::to_string(kSignInScore) + "，金币+" + std::to_string(kSignInGold));
  });
}

boost::json::value reportPosition(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto lng = coordinate(request, "longitude"), lat = coordinate(request, "latitude");
    if (!lng || !lat) return R::failure("位置无效");
    // REPLACE swaps the whole row for this uid, so the earlier location text goes too, even if
    // this report brings none. userList and nearby read the position from here.
    db.run("INSERT OR REPLACE INTO positions (uid, longitude, latitude, location) VALUES (?, ?, ?, ?)",
           {uid, *lng, *lat, R::fieldOr(request, "location")});
    return R::success();
  });
}

// Most nearby topics carry a picture, at both preview sizes.
std::string nearbyPicture(const ForumSite& site, std::int64_t topicId) {
  // Topic 104 gets an empty string because 104 divides by 4, while topic 103 gets the preview path
  // for picture 3103.
  return topicId % 4 == 0 ? std::string() : site.baseUrl() + SitePictures::previewPathOf(3000 + topicId);
}

// A nearby topic shows its own title, board, author and first text as they are now.
constexpr const char* kNearbyTopics =
    "SELECT n.topic_id, n.longitude, n.latitude, n.location, COALESCE(t.board_id, n.board_id) AS board_id, "
    "COALESCE(b.name, n.board_name) AS board_name, COALESCE(t.title, n.title) AS title, COALESCE(t.uid, n.uid) AS uid, "
    "COALESCE(t.user_name, n.user_nick_name) AS user_nick_name, "
    "COALESCE(json_extract(p.content, '$[0].infor'), n.subject) AS subject FROM nearby_topics n "
    "LEFT JOIN topics t ON t.id = n.topic_id LEFT JOIN boards b ON b.id = t.board_id "
    "LEFT JOIN posts p ON p.topic_id = n.topic_id AND p.is_main = 1";

// Serves two lists through one path: topics when poi is "topic", otherwise members with a stored
// position. Unlike userList it refuses a request without valid coordinates, since each entry is
// measured from them.
boost::json::value nearby(const ForumSite& site, SiteDb& db, const RecordedRequest& request) {
  const auto viewer = A::caller(db, request);
  if (viewer.check == A::Check::Expired) return R::expiredToken();
  const auto lng = coordinate(request, "longitude"), lat = coordinate(request, "latitude");
  if (!lng || !lat) return R::failure("无法获取您的位置");
  const bool topics = R::fieldOr(request, "poi") == "topic";
  boost::json::array pois;
  const auto rows = topics ? db.query(kNearbyTopics)
                           : db.query(
                                 "SELECT a.uid, a.username, site_address(a.avatar) AS avatar, a.gender, p.longitude, "
                                 "p.latitude, p.location FROM positions p JOIN accounts a ON a.uid = p.uid "
                                 "WHERE a.uid <> ?",
                                 {viewer.uid});
  // The distance is worked out for the whole result, not just one page, because the nearest
  // entries can be anywhere in the unsorted rows.
  for (const auto& row : rows) {
    const double metres =
        kilometres(*lng, *lat, row.at("longitude").to_number<double>(), row.at("latitude").to_number<double>()) * 1000;
    if (topics) {
      // Replies and hits are derived from the id, so they stay the same between requests: topic
      // 103 shows 103 % 17 = 1 reply and 721 % 400 = 321 hits.
      pois.push_back(boost::json::object{{"topic_id", row.at("topic_id")}, {"board_id", row.at("board_id")},
                                         {"board_name", row.at("board_name")}, {"title", row.at("title")},
                                         {"subject", row.at("subject")}, {"uid", row.at("uid")},
                                         {"user_nick_name", row.at("user_nick_name")},
                                         {"location", row.at("location")}, {"distance", metres},
                                         {"replies", row.at("topic_id").as_int64() % 17},
                                         {"hits", row.at("topic_id").as_int64() * 7 % 400}, {"hot", 0}, {"top", 0},
                                         {"essence", 0}, {"vote", 0}, {"last_reply_date", "1700000000000"},
                                         {"pic_path", nearbyPicture(site, row.at("topic_id").as_int64())}});
    } else {
      // The name goes out as nickname here but as name in userList, and the relation flags are
      // constants with no lookup.
      pois.push_back(boost::json::object{{"uid", row.at("uid")}, {"nickname", row.at("username")},
                                         {"icon", row.at("avatar")}, {"gender", row.at("gender")},
                                         {"location", row.at("location")}, {"distance", metres},
                                         {"is_black", 0}, {"is_friend", 0}, {"status", 1}});
    }
  }
  // Must run before the page is cut, or each page would be sorted only within itself.
  std::stable_sort(pois.begin(), pois.end(), [](const boost::json::value& a, const boost::json::value& b) {
    return a.at("distance").as_double() < b.at("distance").as_double();
  });
  const auto page = R::pageOf(request);
  // An offset beyond the end is clamped to the size, giving an empty page with has_next 0 and no
  // iterator past the end.
  const auto from = std::min<std::size_t>(static_cast<std::size_t>(page.offset()), pois.size());
  const auto to = std::min<std::size_t>(from + static_cast<std::size_t>(page.size), pois.size());
  boost::json::array shown(pois.begin() + static_cast<std::ptrdiff_t>(from),
                           pois.begin() + static_cast<std::ptrdiff_t>(to));
  return R::success({{"pois", std::move(shown)}, {"has_next", to < pois.size() ? 1 : 0}});
}

}  // namespace

// The tables are created before any route is added, so no handler can query a missing one. The
// lambdas keep references to site and its database, which must outlive the routes.
void registerPeopleHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createPeopleTables(db);
  site.route("URL_SUFFIX_FOCUS_LIST", [&db](const RecordedRequest& r) { return userList(db, r); });
  site.route("URL_SUFFIX_GET_FRIENDSLIST_AT_USERLIST", [&db](const RecordedRequest& r) { return atList(db, r); });
  site.route("URL_SUFFIX_ADD_FOCUS", [&db](const RecordedRequest& r) { return follow(db, r); });
  site.route("URL_SUFFIX_PLUG_SIGN", [&db](const RecordedRequest& r) { return signIn(db, r); });
  site.route("URL_SUFFIX_GETLOCATION", [&db](const RecordedRequest& r) { return reportPosition(db, r); });
  site.route("URL_SUFFIX_LOOKAROUND", [&site, &db](const RecordedRequest& r) { return nearby(site, db, r); });
}

}  // namespace forumsite
