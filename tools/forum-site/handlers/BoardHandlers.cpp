// The boards in their categories (request code 45), with sub-boards, followed and
// recommended boards, and the site's own web pages. Tables: board_categories, boards, board_follows.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePages.h"
#include "SitePictures.h"
#include "SiteReplies.h"

#include <chrono>

namespace forumsite {
namespace {

namespace json = boost::json;

// Creates and seeds the board tables, lists boards for the client and serves a few web pages of
// the site. A list request picks its rows in boardList, and boardObjects turns them into JSON
// through boardObject, which adds live counts and the caller's follow state to each. The tables
// must exist before a route runs, so registration creates them first. The home page reads the same
// boards table, while the download page reads app_builds, which is not created here.
struct DemoCategory {
  int id;
  const char* name;
  int type;  // 1: one board a row, 2: two boards a row
};

// One row for the boards table; the seeding binds the fields by position, so their order there
// follows the column order. A parent of 0 marks a top-level board, and a redirect that starts with
// "/" is completed with the site's address when it is sent.
struct DemoBoard {
  int id, category, parent;
  const char* name;
  const char* description;
  const char* redirect;
  int recommended;
};

constexpr DemoCategory kCategories[] = {{1, "社区生活", 1}, {2, "技术交流", 2}, {3, "站务", 1}};

// The sub-boards 10 and 11 repeat their parent's category 2, yet the category list leaves them out
// because it asks for parent_id = 0. They show up when fid is 5.
constexpr DemoBoard kBoards[] = {
    {2, 1, 0, "茶馆", "随便聊聊，灌水专区", "", 1},
    {3, 1, 0, "摄影", "晒出你的好照片", "", 1},
    {4, 1, 0, "旅行", "游记与攻略", "", 0},
    {5, 2, 0, "编程", "代码与工具", "", 1},
    {6, 2, 0, "数码", "手机电脑与配件", "", 0},
    {7, 2, 0, "手机", "玩机心得", "", 0},
    {8, 3, 0, "公告与建议", "站务公告，意见反馈", "", 0},
    {9, 3, 0, "社区官网", "打开社区的网页版", "/", 0},
    {10, 2, 5, "C++", "现代 C++ 讨论", "", 0},
    {11, 2, 5, "前端", "网页与脚本", "", 0},
};

void createBoardTables(SiteDb& db) {
  db.exec("CREATE TABLE IF NOT EXISTS board_categories (id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS boards (id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL, "
      "parent_id INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', "
      "redirect TEXT NOT NULL DEFAULT '', recommended INTEGER NOT NULL DEFAULT 0)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS board_follows (uid INTEGER NOT NULL, board_id INTEGER NOT NULL, "
      "PRIMARY KEY (uid, board_id))");
  // A single existing board skips the whole seeding, so a change to kCategories or kBoards shows
  // only in a database that has no boards yet.
  if (!db.query("SELECT id FROM boards LIMIT 1").empty()) return;
  db.transaction([](SiteDb& t) {
    for (const auto& c : kCategories) t.run("INSERT INTO board_categories VALUES (?, ?, ?)", {c.id, c.name, c.type});
    for (const auto& b : kBoards) {
      t.run("INSERT INTO boards VALUES (?, ?, ?, ?, ?, ?, ?)",
            {b.id, b.category, b.parent, b.name, b.description, b.redirect, b.recommended});
    }
    t.run("INSERT INTO board_follows VALUES (2, 3), (2, 5), (3, 3)");
  });
}

// The day starts at midnight UTC, not local time, because the remainder is taken from the time
// since the epoch. For example, 1700000000000 leaves a remainder of 80000000 and gives
// 1699920000000.
std::int64_t startOfTodayMs() {
  using namespace std::chrono;
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return now - now % (24LL * 3600 * 1000);
}

// A redirect stored as a path opens on this site, whatever port it runs on.
json::value siteAddress(ForumSite& site, const json::value& stored) {
  const auto* text = stored.if_string();
  // A stored "/" becomes the base address followed by "/"; an empty redirect, a full address or a
  // value that is not a string goes out as stored.
  return text && text->starts_with('/') ? json::value(site.baseUrl() + std::string(*text)) : stored;
}

// Runs four queries for one board, so a list of ten boards costs forty. The row needs the full set
// of boards columns, and its id must be an integer, since as_int64 throws otherwise.
json::object boardObject(ForumSite& site, const json::object& row, std::int64_t uid) {
  auto& db = site.db();
  const json::value id = row.at("id");
  // The comparison yields 1 or 0, so SUM counts the times since midnight: times 5, 20 and 20 with
  // a start of 10 give today = 2 and last = 20. UNION ALL keeps equal times apart, where UNION
  // would merge them. An aggregate without GROUP BY returns one row even for an empty board, and
  // IFNULL turns its nulls into 0, so front() has a row to read.
  const auto activity = db.query(
      "SELECT IFNULL(SUM(t >= ?2), 0) AS today, IFNULL(MAX(t), 0) AS last FROM ("
      " SELECT created AS t FROM topics WHERE board_id = ?1"
      " UNION ALL SELECT p.created FROM posts p JOIN topics o ON o.id = p.topic_id WHERE o.board_id = ?1)",
      {id, startOfTodayMs()});
  const auto children = db.query("SELECT COUNT(*) AS n FROM boards WHERE parent_id = ?", {id});
  const auto fans = db.query("SELECT COUNT(*) AS n FROM board_follows WHERE board_id = ?", {id});
  const auto focus = db.query("SELECT 1 FROM board_follows WHERE board_id = ? AND uid = ?", {id, uid});
  return {{"board_id", id},
          {"board_name", row.at("name")},
          {"description", row.at("description")},
          {"board_img", site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(1000 + id.as_int64()))},
          {"last_posts_date", std::to_string(activity.front().at("last").as_int64())},
          {"td_posts_num", activity.front().at("today")},
          {"board_child", children.front().at("n").as_int64() > 0 ? 1 : 0},
          {"board_content", 1},
          {"forumRedirect", siteAddress(site, row.at("redirect"))},
          {"favNum", fans.front().at("n")},
          {"is_focus", focus.empty() ? 0 : 1}};
}

json::array boardObjects(ForumSite& site, const std::vector<json::object>& rows, std::int64_t uid) {
  json::array boards;
  for (const auto& row : rows) boards.push_back(boardObject(site, row, uid));
  return boards;
}

// Replies in one of three forms: followed and recommended boards for type "rec", the sub-boards of
// one board for a positive fid, or the categories with their top-level boards. The type is tested
// first, so fid has no effect on a "rec" request.
json::value boardList(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto uid = SiteAccounts::caller(db, request).uid;
  const auto fid = SiteReplies::integerField(request, "fid", 0);
  if (SiteReplies::fieldOr(request, "type") == "rec") {
    const auto followed = db.query(
        "SELECT b.* FROM boards b JOIN board_follows f ON f.board_id = b.id WHERE f.uid = ? ORDER BY b.id", {uid});
    // Leaves out boards the caller follows, so no board appears in both lists. In the seeded data
    // member 2 follows 3 and 5, and of the recommended 2, 3 and 5 only board 2 remains.
    const auto recommended = db.query(
        "SELECT * FROM boards WHERE recommended = 1 AND id NOT IN (SELECT board_id FROM board_follows WHERE uid = ?)"
        " ORDER BY id",
        {uid});
    return SiteReplies::success(
        {{"focusBoard", boardObjects(site, followed, uid)}, {"recommendedBoard", boardObjects(site, recommended, uid)}});
  }
  json::array categories;
  if (fid > 0) {
    const auto parent = db.query("SELECT name FROM boards WHERE id = ?", {fid});
    if (parent.empty()) return SiteReplies::failure("版块不存在");
    const auto rows = db.query("SELECT * FROM boards WHERE parent_id = ? ORDER BY id", {fid});
    // The sub-boards are wrapped in a made-up category with the parent's id and name, so the reply
    // has the same shape as the full list. A board without children gives one category with an
    // empty board_list; only an unknown fid fails.
    categories.push_back({{"board_category_id", fid},
                          {"board_category_name", parent.front().at("name")},
                          {"board_category_type", 1},
                          {"board_list", boardObjects(site, rows, uid)}});
  } else {
    for (const auto& category : db.query("SELECT * FROM board_categories ORDER BY id")) {
      const auto rows =
          db.query("SELECT * FROM boards WHERE category_id = ? AND parent_id = 0 ORDER BY id", {category.at("id")});
      categories.push_back({{"board_category_id", category.at("id")},
                            {"board_category_name", category.at("name")},
                            {"board_category_type", category.at("type")},
                            {"board_list", boardObjects(site, rows, uid)}});
    }
  }
  return SiteReplies::success({{"list", std::move(categories)}});
}

// The site's web home, where 社区官网 and the about page's address lead: the boards a member can post in.
RawReply homePage(SiteDb& db) {
  std::string boards;
  // Boards with a redirect are links and hold no topics of their own to offer, so the filter keeps
  // 社区官网 from listing itself on the page it opens.
  for (const auto& row : db.query("SELECT name, description FROM boards WHERE redirect = '' ORDER BY id")) {
    boards += "<li><b>" + SitePages::htmlText(row.at("name").as_string()) + "</b> " +
              SitePages::htmlText(row.at("description").as_string()) + "</li>";
  }
  return SitePages::pageWithBody("霍尔凡论坛", "<p>交流生活与兴趣的社区，欢迎你的加入。</p><ul>" + boards + "</ul>",
                                 "霍尔凡论坛社区官网");
}

// Where 关于's 新浪微博 row leads: the community's account there.
RawReply socialPage() {
  return SitePages::page("霍尔凡论坛的微博",
                         {"@霍尔凡论坛：社区的官方微博，每周精华帖、线下活动和版块公告都在这里发布。",
                          "关注后，私信即可向管理员反馈问题。"});
}

// Where a shared topic's download address leads: the newest build the update notice offers.
RawReply downloadPage(SiteDb& db) {
  // This text stays when app_builds has no rows; otherwise the loop runs once, for the highest
  // version_code, and replaces it. The pre-line style keeps the line breaks of the description
  // visible.
  std::string build = "<p>客户端即将发布，敬请期待。</p>";
  for (const auto& row :
       db.query("SELECT app_name, ver_name, description FROM app_builds ORDER BY version_code DESC LIMIT 1")) {
    build = "<p>" + SitePages::htmlText(row.at("app_name").as_string()) + " " +
            SitePages::htmlText(row.at("ver_name").as_string()) + "</p><p style=\"white-space:pre-line\">" +
            SitePages::htmlText(row.at("description").as_string()) + "</p>";
  }
  return SitePages::pageWithBody("下载客户端", build);
}

// Where the demo topics' 社区帮助 link leads.
RawReply helpPage() {
  return SitePages::page("社区帮助", {"发帖：在版块页点右上角的发表，写好标题和内容后发送。",
                                      "回帖：在帖子页底部的输入框里写下回复，可以带图片和语音。",
                                      "签到：在首页点签到，每天一次，连续签到有金币奖励。",
                                      "遇到问题，可以在公告与建议版块留言，管理员会尽快回复。"});
}

// The setting file's addresses for the about page and for sharing, and the help a topic links to; nothing
// under them.
std::optional<RawReply> ownPage(SiteDb& db, const std::string& path) {
  // Compares the whole path, so "/help/x" gets no page even if the route for "/help" passes it on.
  if (path == "/weibo") return socialPage();
  if (path == "/help") return helpPage();
  if (path == "/download") return downloadPage(db);
  return std::nullopt;
}

}  // namespace

void registerBoardHandlers(ForumSite& site) {
  createBoardTables(site.db());
  site.route("URL_SUFFIX_BOARDLIST", [&site](const RecordedRequest& request) { return boardList(site, request); });
  site.routeFiles("/", [&site](const RecordedRequest&) -> std::optional<RawReply> { return homePage(site.db()); });
  // The three routes share ownPage, which chooses by the request's path and not by the prefix. A
  // new page needs both a prefix here and a branch there.
  for (const char* prefix : {"/weibo", "/download", "/help"}) {
    site.routeFiles(prefix, [&site](const RecordedRequest& r) { return ownPage(site.db(), r.path); });
  }
}

}  // namespace forumsite
