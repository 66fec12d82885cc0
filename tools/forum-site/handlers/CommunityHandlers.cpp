// Albums and photos, announcements, reports and the invitation activity with its rewards.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePages.h"
#include "SitePictures.h"
#include "core/HVResources.h"
#include "SiteReplies.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;

// Serves albums, photos, announcements and drawn avatars, stores reports, and runs an invitation
// activity whose rewards can be exchanged. The list calls share the page template, and picture
// paths stored relative to the site get its base address on the way out. The invitation calls work
// on one invite_members row per member, which inviteMember creates on first use; checkCode adds
// rewards to it and exchange empties it. Registration creates the tables before it adds the routes
// that read them.
constexpr std::int64_t kActivityId = 1;
// The first two are the rewards for the member who enters a code and for the one who gave it.
// kExchangeMin applies to phone credit only. An exchange for forum credits multiplies by
// kCreditsPerYuan, so a reward of 5 becomes 500 gold.
constexpr std::int64_t kFirstReward = 5, kInviteReward = 10, kExchangeMin = 10, kCreditsPerYuan = 100;

void createCommunityTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS albums (album_id INTEGER PRIMARY KEY, uid INTEGER NOT NULL, title TEXT, info TEXT, "
      "thumb_pic TEXT, release_date TEXT, last_update_date TEXT)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS album_photos (pic_id INTEGER PRIMARY KEY, album_id INTEGER NOT NULL, uid INTEGER NOT NULL, "
      "title TEXT, thumb_pic TEXT, origin_pic TEXT, release_date TEXT, hot INTEGER DEFAULT 0, replies INTEGER DEFAULT 0)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS announcements (id INTEGER PRIMARY KEY, author TEXT, starttime TEXT, endtime TEXT, "
      "title TEXT, icon TEXT, infor TEXT, type TEXT)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY AUTOINCREMENT, reporter INTEGER NOT NULL, "
      "target TEXT NOT NULL, id_type TEXT NOT NULL, message TEXT NOT NULL)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS invite_members (uid INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, "
      "reward_sum INTEGER NOT NULL DEFAULT 0, available INTEGER NOT NULL DEFAULT 0, checked INTEGER NOT NULL DEFAULT 0, "
      "phone_pending INTEGER NOT NULL DEFAULT 0)");
  db.exec("CREATE TABLE IF NOT EXISTS invite_devices (device TEXT PRIMARY KEY)");
  // The albums table alone decides whether the albums, photos and announcements below are seeded.
  // Anything that adds albums of its own, such as seedAlbums, therefore has to run after this
  // function.
  if (!db.query("SELECT 1 FROM albums LIMIT 1").empty()) return;
  db.exec(
      "INSERT INTO albums VALUES (1, 3, '旅行相册', '去年夏天的照片', '/forum-site/photo/1_xgsize.png', '1690000000000', "
      "'1700000000000'), (2, 3, '美食', '', '/forum-site/photo/4_xgsize.png', '1695000000000', '1699000000000')");
  db.exec(
      "INSERT INTO album_photos VALUES "
      "(1, 1, 3, '西湖日落', '/forum-site/photo/1_xgsize.png', '/forum-site/photo/1_xgsize.png', '1690000000000', 12, 3), "
      "(2, 1, 3, '断桥', '/forum-site/photo/2_xgsize.png', '/forum-site/photo/2_xgsize.png', '1690000060000', 5, 0), "
      "(3, 1, 3, '雷峰塔', '/forum-site/photo/3_xgsize.png', '/forum-site/photo/3_xgsize.png', '1690000120000', 8, 1), "
      "(4, 2, 3, '小笼包', '/forum-site/photo/4_xgsize.png', '/forum-site/photo/4_xgsize.png', '1695000000000', 30, 9)");
  db.exec(
      "INSERT INTO announcements VALUES (1, '霍尔凡管理员', '2023-11-01', '2023-12-31', '社区升级公告', "
      "'/anno/1.png', '本周六凌晨两点至四点进行系统维护，期间暂停访问。', 'text')");
  // A long text that scrolls, a link, a kind the client shows no content for, and the tea house's rules its
  // board's announcement opens.
  std::string notice;
  for (int i = 1; i <= 40; ++i) notice += "第" + std::to_string(i) + "条：请文明发帖，尊重他人，共同维护社区秩序。\n";
  // Replaces the short text inserted above with the same sentence followed by the forty numbered
  // lines.
  db.run("UPDATE announcements SET infor = ? WHERE id = 1", {"本周六凌晨两点至四点进行系统维护，期间暂停访问。\n" + notice});
  db.exec(
      "INSERT INTO announcements VALUES (2, '活动小组', '2023-11-05', '2024-01-15', '冬季摄影大赛开始报名', "
      "'/anno/2.gif', '/forum-site/page/contest', 'url'), "
      "(3, '霍尔凡管理员', '2023-11-10', '2023-11-30', '直播预告：版主见面会', '/anno/1.png', 'live:42', 'video'), "
      "(4, '霍尔凡管理员', '2023-11-01', '2024-12-31', '欢迎来到茶馆，请遵守版规', '/anno/1.png', "
      "'茶馆的版规：一、文明发言，不人身攻击。二、不发广告。三、图片请注明出处。', 'text')");
}

// Runs a list query for one page and lets make turn each row into JSON. It asks for one row more
// than the page holds, to learn whether more follow without a second count: with a size of 20, 21
// rows give 20 entries and has_next 1, while exactly 20 rows give has_next 0. The sql must end
// where a LIMIT can follow, use plain "?" placeholders matching values in order, and sort by
// something unique so that pages do not overlap.
template <class Make>
boost::json::value page(SiteDb& db, const RecordedRequest& request, const std::string& sql, boost::json::array values,
                        Make make) {
  const auto asked = R::pageOf(request);
  // These two are appended after the caller's values because LIMIT and OFFSET come last in the
  // statement; values is a copy, so the caller's array stays as it was.
  values.push_back(asked.size + 1);
  values.push_back(asked.offset());
  const auto rows = db.query(sql + " LIMIT ? OFFSET ?", values);
  boost::json::array list;
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < asked.size; ++i)
    list.push_back(make(rows[i]));
  return R::success(
      {{"list", std::move(list)}, {"has_next", static_cast<std::int64_t>(rows.size()) > asked.size ? 1 : 0}});
}

// Stored site-relative picture addresses go out whole.
boost::json::value address(const std::string& base, const boost::json::value& stored) {
  const auto* text = stored.if_string();
  return text && text->starts_with("/") ? boost::json::value(base + std::string(*text)) : stored;
}

// The join supplies the owner's name and also drops albums whose uid has no account. Capturing
// base by reference is enough, as page calls the lambda before it returns.
boost::json::value albums(SiteDb& db, const RecordedRequest& request, const std::string& base) {
  return page(db, request,
              "SELECT a.*, c.username FROM albums a JOIN accounts c ON c.uid = a.uid WHERE a.uid = ? ORDER BY album_id",
              {R::integerField(request, "uid", 0)}, [&base](const boost::json::object& row) {
                return boost::json::object{{"album_id", row.at("album_id")},     {"info", row.at("info")},
                                           {"last_update_date", row.at("last_update_date")},
                                           {"release_date", row.at("release_date")},
                                           {"thumb_pic", address(base, row.at("thumb_pic"))}, {"title", row.at("title")},
                                           {"user_id", row.at("uid")},         {"user_nick_name", row.at("username")}};
              });
}

// Both the member and the album have to match, so an album id paired with another member's uid
// gives an empty list. The table has no update time, and last_update_date therefore repeats
// release_date.
boost::json::value photos(SiteDb& db, const RecordedRequest& request, const std::string& base) {
  return page(db, request,
              "SELECT p.*, c.username FROM album_photos p JOIN accounts c ON c.uid = p.uid WHERE p.uid = ? AND "
              "p.album_id = ? ORDER BY pic_id",
              {R::integerField(request, "uid", 0), R::integerField(request, "albumId", 0)},
              [&base](const boost::json::object& row) {
                return boost::json::object{{"pic_id", row.at("pic_id")},       {"title", row.at("title")},
                                           {"thumb_pic", address(base, row.at("thumb_pic"))},
                                           {"origin_pic", address(base, row.at("origin_pic"))},
                                           {"release_date", row.at("release_date")},
                                           {"last_update_date", row.at("release_date")},
                                           {"hot", row.at("hot")},             {"replies", row.at("replies")},
                                           {"uid", row.at("uid")},             {"user_nick_name", row.at("username")}};
              });
}

// The site's own paths as absolute addresses.
boost::json::value addressOnSite(ForumSite& site, const boost::json::value& value) {
  // Used for an announcement's text as well as its icon: "/forum-site/page/contest" gains the base
  // address, while "live:42" and ordinary text pass through unchanged.
  if (!value.is_string() || !value.as_string().starts_with("/")) return value;
  return boost::json::value(site.baseUrl() + std::string(value.as_string()));
}

// "/anno/<n>.png" drawn by the site; "/anno/2.gif" the one that moves.
std::optional<RawReply> announcementIcon(const RecordedRequest& request) {
  if (request.path == "/anno/2.gif") {
    // Opened in binary mode so that no platform translates bytes of the image as line ends. When
    // the file cannot be opened, the path gets no reply of its own.
    std::ifstream in(hv::HVResources::directory() / "VIDAZ.bundle" / "02_大笑.gif", std::ios::binary);
    if (!in) return std::nullopt;
    return RawReply{"image/gif", std::string(std::istreambuf_iterator<char>(in), {})};
  }
  if (request.path == "/anno/1.png") return RawReply{"image/png", SitePictures::drawPng(901, 80, 80)};
  return std::nullopt;
}

// "/avatar/<uid>.png": each member's own drawn square.
std::optional<RawReply> avatar(const RecordedRequest& request) {
  // Relies on the "/avatar/" route for a path at least as long as the prefix; substr would throw
  // on a shorter one.
  const std::string_view name = std::string_view(request.path).substr(std::string_view("/avatar/").size());
  std::uint32_t uid = 0;
  // from_chars stops at the first character that is not a digit, and what remains must be exactly
  // ".png". So "12.png" gives uid 12 and seed 712, while "12x.png", ".png" and a number too large
  // for 32 bits are refused. The uid is not looked up, so a number without an account also gets a
  // picture.
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), uid);
  if (error != std::errc() || std::string_view(end, name.data() + name.size() - end) != ".png") return std::nullopt;
  return RawReply{"image/png", SitePictures::drawPng(700 + uid, 90, 90)};
}

// The id selects at most one row, so "list" in the reply holds a single object and not an array.
// An id that matches nothing gives a failure.
boost::json::value announcement(ForumSite& site, const RecordedRequest& request) {
  SiteDb& db = site.db();
  const auto rows = db.query("SELECT * FROM announcements WHERE id = ?", {R::integerField(request, "id", 0)});
  if (rows.empty()) return R::failure("公告不存在");
  const auto& row = rows.front();
  return R::success({{"body",
                      {{"list",
                        {{"author", row.at("author")},
                         {"starttime", row.at("starttime")},
                         {"endtime", row.at("endtime")},
                         {"title", row.at("title")},
                         {"icon", addressOnSite(site, row.at("icon"))},
                         {"content", {{"infor", addressOnSite(site, row.at("infor"))}, {"type", row.at("type")}}}}}}}});
}

// Checks the kind of target before the message, so a request wrong in both ways hears about the
// kind. An absent message counts as empty. The target id is stored as the text that was sent,
// without looking up the user, thread or post.
boost::json::value report(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto idType = R::fieldOr(request, "idType");
    const auto message = R::typedField(request, "message").value_or("");
    if (idType != "user" && idType != "thread" && idType != "post") return R::failure("举报类型错误");
    if (message.empty()) return R::failure("请填写举报理由");
    db.run("INSERT INTO reports (reporter, target, id_type, message) VALUES (?, ?, ?, ?)",
           {uid, R::fieldOr(request, "id"), idType, message});
    return R::success({}, "举报成功，感谢您的反馈");
  });
}

// Returns the member's row and creates it when there is none, so callers can read it without a
// check. A repeated call changes nothing, because the insert is ignored once the uid exists. The
// code follows from the uid, 100005 for uid 5, which keeps codes distinct as the UNIQUE column
// demands.
boost::json::object inviteMember(SiteDb& db, std::int64_t uid) {
  // Digits only: members type a code on a number pad.
  const auto code = std::to_string(100000 + uid);
  db.run("INSERT OR IGNORE INTO invite_members (uid, code) VALUES (?, ?)", {uid, code});
  return db.query("SELECT * FROM invite_members WHERE uid = ?", {uid}).front();
}

// Gives the member's reward state for act "user" and the description of the activity otherwise.
// Either way inviteMember runs first, and that is what makes the member's own code known to
// checkCode; the code of someone without a row is not found there.
boost::json::value activity(SiteDb& db, const RecordedRequest& request, const std::string& base) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    if (R::integerField(request, "activityId", 0) != kActivityId) return R::failure("活动不存在");
    const auto member = inviteMember(db, uid);
    if (R::fieldOr(request, "act") == "user") {
      return R::success({{"body",
                          {{"exchangeMin", kExchangeMin},
                           {"exchangeStatus", member.at("phone_pending")},
                           {"exchangeType", "mobile,forum"},
                           {"rewardSum", member.at("reward_sum")},
                           {"availableReward", member.at("available")},
                           {"virtualName", "金币"},
                           {"exchangeRatio", std::to_string(kCreditsPerYuan)}}}});
    }
    // isShowCheck is the reverse of checked: 1 until the member has used a code, then 0. The share
    // address carries the member's own code, as in "/download?invite=100005".
    return R::success({{"body",
                        {{"sponsor", "霍尔凡社区"},
                         {"startTime", "1698796800000"},
                         {"stopTime", "1924905600000"},
                         {"firstReward", kFirstReward},
                         {"inviteReward", kInviteReward},
                         {"isShowCheck", member.at("checked").as_int64() == 0 ? 1 : 0},
                         {"exchangeNum", member.at("code")},
                         {"activityRule", base + "/web/invite-rule.html"},
                         {"share_appurl", base + "/download?invite=" + std::string(member.at("code").as_string())}}}});
  });
}

// Accepts one code per member and one use per device, and rewards both sides. The tests run in a
// fixed order: member already checked, device missing or used, then the code itself. Lookup,
// device record and both rewards share a transaction, so they belong to one step.
boost::json::value checkCode(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    if (R::integerField(request, "activityId", 0) != kActivityId) return R::failure("活动不存在");
    const auto device = R::fieldOr(request, "device");
    // This answer stands when no branch below replaces it, which covers an unknown code and the
    // member's own code.
    boost::json::value reply = R::failure("邀请码无效");
    db.transaction([&](SiteDb& t) {
      const auto member = inviteMember(t, uid);
      const auto inviter = t.query("SELECT uid FROM invite_members WHERE code = ?", {R::fieldOr(request, "code")});
      if (member.at("checked").as_int64() != 0) {
        reply = R::failure("您已经使用过邀请码");
      } else if (device.empty() || !t.query("SELECT 1 FROM invite_devices WHERE device = ?", {device}).empty()) {
        reply = R::failure("该设备已参加过活动");
      } else if (!inviter.empty() && inviter.front().at("uid").as_int64() != uid) {
        t.run("INSERT INTO invite_devices (device) VALUES (?)", {device});
        // ?1 appears twice but is bound once, so the list holds two values. If member 5 enters
        // 100003, member 5 gains 5 here and member 3 gains 10 in the next update. Setting checked
        // is what refuses a second code later.
        t.run("UPDATE invite_members SET checked = 1, reward_sum = reward_sum + ?1, available = available + ?1 "
              "WHERE uid = ?2",
              {kFirstReward, uid});
        t.run("UPDATE invite_members SET reward_sum = reward_sum + ?1, available = available + ?1 WHERE uid = ?2",
              {kInviteReward, inviter.front().at("uid")});
        reply = R::success({}, "验证成功，获得" + std::to_string(kFirstReward) + "奖励");
      }
    });
    return reply;
  });
}

// Pays out the whole available reward at once, as phone credit or as forum credits; there is no
// partial amount.
boost::json::value exchange(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    if (R::integerField(request, "activityId", 0) != kActivityId) return R::failure("活动不存在");
    const auto type = R::fieldOr(request, "type");
    const auto mobile = R::fieldOr(request, "mobile");
    // "forum" needs no number, "mobile" needs one of exactly 11 bytes, and any other type is
    // refused. Only the length is tested.
    if (type != "forum" && (type != "mobile" || mobile.size() != 11)) return R::failure("兑换信息不正确");
    boost::json::value reply = R::failure("可兑换奖励不足");
    // The balance is read and cleared in the same transaction, so a second request finds 0 and is
    // refused. The early return inside leaves only the lambda, and the failure prepared above is
    // then the reply.
    db.transaction([&](SiteDb& t) {
      const auto available = inviteMember(t, uid).at("available").as_int64();
      // Phone credit needs the minimum and is then pending with the operator; credits have no minimum.
      if (available <= 0 || (type == "mobile" && available < kExchangeMin)) return;
      // reward_sum is left alone and goes on showing the total ever earned. A phone exchange sets
      // phone_pending, which activity reports as exchangeStatus. With 8 available, "mobile" is
      // refused for being under 10, while "forum" adds 800 gold.
      t.run("UPDATE invite_members SET available = 0, phone_pending = ? WHERE uid = ?", {type == "mobile" ? 1 : 0, uid});
      if (type == "forum") {
        t.run("UPDATE accounts SET gold = gold + ? WHERE uid = ?", {available * kCreditsPerYuan, uid});
      }
      reply = R::success({}, "兑换成功");
    });
    return reply;
  });
}

}  // namespace

// The lambdas hold references to the site and its database, which must outlive the routes. baseUrl
// is asked for on each request and not stored at registration.
void registerCommunityHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createCommunityTables(db);
  site.route("URL_SUFFIX_USER_PHOTOALBUM",
             [&site, &db](const RecordedRequest& r) { return albums(db, r, site.baseUrl()); });
  site.route("URL_SUFFIX_USER_PHOTOLIST",
             [&site, &db](const RecordedRequest& r) { return photos(db, r, site.baseUrl()); });
  site.route("URL_SUFFIX_ANNOUNCE_DETAIL", [&site](const RecordedRequest& r) { return announcement(site, r); });
  site.routeFiles("/anno/", announcementIcon);
  site.routeFiles("/avatar/", avatar);
  // Answers any path handed to it with the contest page, which is where the link in announcement 2
  // leads. A second page under this prefix would need a test of the path.
  site.routeFiles("/forum-site/page/", [](const RecordedRequest&) -> std::optional<RawReply> {
    return SitePages::page("冬季摄影大赛",
                           {"报名时间：十一月五日至一月十五日。", "作品请发在摄影版块，标题注明「参赛」。"});
  });
  site.route("URL_SUFFIX_REPORTUSERORTOPIC", [&db](const RecordedRequest& r) { return report(db, r); });
  site.route("URL_SUFFIX_ACTIVITY_INVITEACTIVIT",
             [&site, &db](const RecordedRequest& r) { return activity(db, r, site.baseUrl()); });
  site.route("URL_SUFFIX_ACTIVITY_INVITECHECK", [&db](const RecordedRequest& r) { return checkCode(db, r); });
  site.route("URL_SUFFIX_ACTIVITY_INVITEEXCHANGE", [&db](const RecordedRequest& r) { return exchange(db, r); });
}

}  // namespace forumsite
