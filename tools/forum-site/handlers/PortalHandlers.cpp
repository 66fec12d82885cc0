// Portal modules (headline pictures and rows pointing at topics or articles), articles and
// their comments, and the pages their addresses and links open.
#include <algorithm>
#include <array>
#include <chrono>

#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteLayoutPages.h"
#include "SitePages.h"
#include "SitePictures.h"
#include "SiteReplies.h"

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;
using P = SitePictures;

// The seeded feed's pictures and rows carry this module id, and portalList filters on moduleId.
// The hand-written items of seedPortals sit in module 3 instead.
constexpr std::int64_t kFeedModule = layout::kFeedModule;
// seedFeed takes these in turn by i % 8, and two positions are also used directly: index 4 titles
// article 20 and index 0 titles article 21. Row 4 (4 % 8 = 4) and row 24 (24 % 8 = 0) point at
// those articles, so reordering or resizing this list separates the rows from their articles.
constexpr std::array kFeedTitles{"社区周刊：本周热帖回顾", "摄影大赛获奖作品展", "新版客户端上手指南",
                                 "春季徒步路线推荐",       "版主招募进行中",     "会员故事：我的第一台相机",
                                 "本地美食地图",           "读书会书单更新"};
// Article ids are fixed by hand because aid has no AUTOINCREMENT here and rows refer to it by
// number. Ids 1, 2 and 3 are taken by the other seeds, so these two must stay clear of them.
constexpr std::int64_t kRecruitArticle = 20;  // 版主招募进行中
constexpr std::int64_t kWeeklyArticle = 21;   // 社区周刊：本周热帖回顾
// Indexed by uid - 1, with uid running from 1 to 5 in seedFeed. Raising the modulus there without
// adding a name here would read past the end.
constexpr std::array kFeedAuthors{"霍尔凡管理员", "小明", "小红", "阿强", "李雷"};
// Six summaries against eight titles, so the pairings shift from row to row. The empty second
// entry gives rows 1, 7, 13 and so on no summary.
constexpr std::array kFeedSummaries{"编辑精选，每周一期[微笑]", "",
                                    "三分钟看懂新功能",         "带上水和干粮，注意安全",
                                    "欢迎热心会员报名",         "从胶片到数码的十年"};

// The portal's picture list and 45 items of both kinds, pictured at both preview sizes in varied shapes.
void seedFeed(SiteDb& db) {
  // One picture per way of opening: a topic, an article and a plain address. The plain one has
  // source_id 0 and carries its target in pic_to_url, and portalList keeps its stored title
  // because neither join there accepts the type 'url'.
  db.run(
      "INSERT INTO portal_pictures (module_id, fid, source_type, source_id, title, pic_path, pic_to_url) VALUES "
      "(?, 2, 'topic', 10, '茶馆十周年', ?, ''), (?, 0, 'news', 1, '霍尔凡社区两周年', ?, ''), "
      "(?, 0, 'url', 0, '活动报名', ?, '/activity')",
      {kFeedModule, P::previewPathOf(3101), kFeedModule, P::previewPathOf(3102), kFeedModule, P::previewPathOf(3103)});
  // Counts topic rows alone. Were i used for the ids instead, the two article rows would leave
  // gaps in the sequence and upset the alternation of boards.
  int topics = 0;
  for (int i = 0; i < 45; ++i) {
    // Two articles (of the titles their rows show), else topics of boards 2 and 3 (ids 1, 10, 19, … and 2, 11,
    // 20, …), none twice: a list leaves out the items of later pages it has shown already.
    const bool news = i == 4 || i == 24;
    const int uid = 1 + i % 5;
    const int board = topics % 2 == 0 ? 2 : 3;
    // Row 0 gives topic 1 of board 2, row 1 gives topic 2 of board 3, and row 2 gives 1 + 9 * 1 =
    // 10. Row 5 comes after the article at row 4, so topics is 4 there and the id is 1 + 9 * 2 =
    // 19. The last row, 44, has topics at 42 and gets 1 + 9 * 21 = 190.
    const std::int64_t source =
        news ? (i == 4 ? kRecruitArticle : kWeeklyArticle) : (board == 2 ? 1 : 2) + 9 * (topics / 2);
    // Must come after board and source are worked out, since both read the counter as the
    // zero-based place of this topic.
    if (!news) ++topics;
    // The number makes each stored title distinct. portalList prefers the title of the topic or
    // article itself, so this text appears where the source has no title to offer.
    const auto title =
        std::string(kFeedTitles[static_cast<std::size_t>(i) % kFeedTitles.size()]) + " #" + std::to_string(i + 1);
    // The 14 values must keep the order of the column list. Every sixth row (5, 11, 17 and so on)
    // has no picture. Hits and replies are spread by a modulus: row 20 gets 1940 % 1500 = 440 hits
    // and 140 % 130 = 10 replies. Article rows belong to no board, hence 0 and an empty name.
    db.run(
        "INSERT INTO portal_rows (module_id, fid, source_type, source_id, title, summary, user_id, user_nick_name, "
        "pic_path, hits, replies, board_id, board_name, source_web_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)",
        {kFeedModule, news ? 0 : board, news ? "news" : "topic", source, title,
         kFeedSummaries[static_cast<std::size_t>(i) % kFeedSummaries.size()], uid,
         kFeedAuthors[static_cast<std::size_t>(uid - 1)],
         i % 6 == 5 ? std::string() : P::previewPathOf(static_cast<std::uint32_t>(3200 + i)), (i * 97) % 1500,
         (i * 7) % 130, news ? 0 : board, news ? "" : (board == 2 ? "茶馆" : "摄影"),
         news ? "/portal/article/" + std::to_string(source) : "/forum-site/topic/" + std::to_string(source)});
  }
  // Wraps plain text as a single text block, the shape articleContent and articlePage read.
  // Serializing through Boost.JSON escapes quotes in the text, which joining strings by hand would
  // not do.
  const auto article = [&db](std::int64_t aid, const char* title, const char* dateline, const char* text) {
    db.run(
        "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
        "content) VALUES (?, ?, '霍尔凡管理员', '社区公告', ?, 260, '', 1, ?, ?)",
        {aid, title, dateline, "/portal/article/" + std::to_string(aid),
         boost::json::serialize(boost::json::array{boost::json::object{{"type", "text"}, {"content", text}}})});
  };
  article(kRecruitArticle, kFeedTitles[4], "2023-11-20 09:00",
          "摄影、旅行和数码版块招募版主：每周在线十小时以上、熟悉版规的会员，请在公告与建议版块报名。");
  article(kWeeklyArticle, kFeedTitles[0], "2023-11-27 09:00",
          "本周热帖：西湖晨雾组图、新手发图指南、周末骑行报名。编辑精选，每周一期。");
}

// An article of every kind of block (and one kind the client does not know), under a title of two lines, with
// more comments than one page: one quotes another, one has several texts.
void seedLongArticle(SiteDb& db) {
  // The video has a full address and the audio a path of this site, so both branches of
  // siteAddress are exercised when the article is read. The content of the vote block does not
  // begin with a slash and therefore passes through unchanged.
  const auto content = R"([{"type":"text","content":"今年的摄影大赛收到了三百多幅作品，评委从中选出了十幅。"},
      {"type":"image","content":"/forum-site/pic/31.png","extraInfo":{"source":"/forum-site/pic/31.png"}},
      {"type":"video","content":"http://127.0.0.1/portal/contest.mp4"},
      {"type":"audio","content":"/portal/contest.mp3"},
      {"type":"vote","content":"投票"},
      {"type":"url","content":"查看全部作品","url":"/contest"}])";
  db.run(
      "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
      "content) VALUES (3, '冬季摄影大赛评选结果揭晓：十幅获奖作品带你看遍城市的雪景与灯火', '霍尔凡编辑部', "
      "'霍尔凡摄影', '2023-12-01 10:00', 88, '', 1, '/portal/article/3', ?)",
      {content});
  // With the default page size of 10 in commentList and newest first, page one shows comments 12
  // down to 3 and page two the remaining 2 and 1.
  for (int i = 1; i <= 12; ++i) {
    // The raw string is closed and reopened around the number, so comment 4 reads 第4条评论 inside
    // valid JSON.
    std::string segments = R"([{"type":0,"infor":"第)" + std::to_string(i) + R"(条评论"}])";
    // Type 10 is the quoting segment and stands first, the same order sendComment produces.
    if (i == 11) segments = R"([{"type":10,"infor":"阿强：第1条评论"},{"type":0,"infor":"同意楼上"}])";
    if (i == 12) segments = R"([{"type":0,"infor":"第一段"},{"type":0,"infor":"第二段"}])";
    // The authors alternate between uid 3 (odd i) and uid 2 (even i). Both need an account,
    // because commentList joins accounts and drops comments without one. Times are one minute
    // apart, in milliseconds kept as text.
    db.run("INSERT INTO article_comments (aid, uid, time, content) VALUES (3, ?, ?, ?)",
           {2 + i % 2, std::to_string(1701000000000 + i * 60000), segments});
  }
}

// Fills module 3 by hand, then the long feed, then the articles these items point to. Nothing here
// checks for existing rows; that is left to createPortalTables, and a second run would collide on
// the fixed article ids.
void seedPortals(SiteDb& db) {
  // The last picture is of type 'news' with source_id 0. No seeded article has that id, so the
  // join finds nothing and the stored title is shown.
  db.exec(
      "INSERT INTO portal_pictures (module_id, fid, source_type, source_id, title, pic_path, pic_to_url) VALUES "
      "(3, 1, 'news', 1, '霍尔凡社区两周年', '/forum-site/photo/3001_xgsize.png', ''), "
      "(3, 1, 'topic', 2, '周末去颐和园拍照', '/forum-site/photo/3002_xgsize.png', ''), "
      "(3, 0, 'news', 0, '活动报名', '/forum-site/photo/3003_xgsize.png', '/activity')");
  db.exec(
      "INSERT INTO portal_rows (module_id, fid, source_type, source_id, title, summary, user_id, user_nick_name, "
      "pic_path, hits, replies, board_id, board_name, source_web_url) VALUES "
      "(3, 1, 'news', 1, '霍尔凡社区两周年', '感谢每一位会员的陪伴', 1, '霍尔凡管理员', "
      "'/forum-site/photo/3011_xgsize.png', 1024, 3, 0, '', "
      "'/portal/article/1'), "
      "(3, 2, 'topic', 2, '周末去颐和园拍照', '有一起的吗？带上三脚架', 3, '小红', "
      "'/forum-site/photo/3012_xgsize.png', 88, 12, 2, "
      "'摄影', '/forum-site/topic/2'), "
      "(3, 1, 'news', 2, '社区文明公约', '请文明发言，共建和谐社区', 1, '霍尔凡管理员', '', 300, 0, 0, '', "
      "'/portal/article/2')");
  seedFeed(db);
  // In the raw string \" stays a JSON escape and parses to a plain quotation mark. Together with &
  // and % the sentence holds characters that an escaping step could damage.
  const auto content1 = R"([{"type":"text","content":"霍尔凡社区已经两岁了！"},
      {"type":"image","content":"/forum-site/pic/32.png","extraInfo":{"source":"/forum-site/pic/32.png"}},
      {"type":"text","content":"感谢大家一路相伴，\"未来\"更精彩 & 100%用心。"},
      {"type":"url","content":"活动报名","url":"/activity"}])";
  db.run(
      "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
      "content) VALUES (1, '霍尔凡社区两周年', '霍尔凡管理员', '社区公告', '2023-11-15 06:13', 1024, '', 1, "
      "'/portal/article/1', ?)",
      {content1});
  // allow_comment is 0 here, which makes sendComment refuse comments on this article.
  db.run(
      "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
      "content) VALUES (2, '社区文明公约', '霍尔凡管理员', '社区公告', '2023-11-03 16:26', 300, '请文明发言', 0, "
      "'/portal/article/2', ?)",
      {R"([{"type":"text","content":"一、文明发言。二、禁止广告。"}])"});
  db.run(
      "INSERT INTO article_comments (aid, uid, time, content) VALUES (1, 2, '1700000100000', ?), "
      "(1, 3, '1700000200000', ?)",
      {R"([{"type":0,"infor":"生日快乐！"}])", R"([{"type":0,"infor":"越来越好"}])"});
  seedLongArticle(db);
}

// Creates the four tables if needed and may run at every start. Columns named content hold
// serialized JSON that the handlers parse again, so whatever writes them has to store a valid
// array.
void createPortalTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS portal_pictures (id INTEGER PRIMARY KEY AUTOINCREMENT, module_id INTEGER NOT NULL, "
      "fid INTEGER, source_type TEXT, source_id INTEGER, title TEXT, pic_path TEXT, pic_to_url TEXT)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS portal_rows (id INTEGER PRIMARY KEY AUTOINCREMENT, module_id INTEGER NOT NULL, "
      "fid INTEGER, source_type TEXT, source_id INTEGER, title TEXT, summary TEXT, user_id INTEGER, "
      "user_nick_name TEXT, pic_path TEXT, hits INTEGER, replies INTEGER, board_id INTEGER, board_name TEXT, "
      "source_web_url TEXT)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS articles (aid INTEGER PRIMARY KEY, title TEXT, author TEXT, source TEXT, "
      "dateline TEXT, view_num INTEGER, summary TEXT, allow_comment INTEGER, article_url TEXT, content TEXT)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS article_comments (id INTEGER PRIMARY KEY AUTOINCREMENT, aid INTEGER NOT NULL, "
      "uid INTEGER NOT NULL, time TEXT NOT NULL, content TEXT NOT NULL)");
  // The articles table alone decides for all four tables whether the seeds are written. Rows added
  // or changed later survive a restart as long as one article remains.
  if (db.query("SELECT 1 FROM articles LIMIT 1").empty()) seedPortals(db);
}

// Reads page and pageSize from a JSON body, where they may arrive as numbers or as strings. A
// string goes through strtoll, so "2" gives 2 and "abc" gives 0, not the fallback. A missing key
// or a value of another kind takes the fallback.
SitePage paging(const boost::json::object& json, std::int64_t defaultSize) {
  const auto number = [&json](std::string_view key, std::int64_t fallback) {
    const auto* value = json.if_contains(key);
    if (!value) return fallback;
    if (value->is_int64()) return value->as_int64();
    if (value->is_string()) return static_cast<std::int64_t>(std::strtoll(value->as_string().c_str(), nullptr, 10));
    return fallback;
  };
  return SitePage::of(number("page", 1), number("pageSize", defaultSize));
}

// Lets ids be sent as 3 or "3" alike. A missing key, null or any other kind gives an empty text,
// which matches no integer id in a query, so callers get their "not found" path without a separate
// check.
std::string textIn(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (!value) return {};
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_int64()) return std::to_string(value->as_int64());
  return {};
}

// A stored path as an address of this site.
std::string siteAddress(ForumSite& site, const boost::json::value& stored) {
  // A null or other non-string value counts as empty and comes back as an empty address.
  const std::string path = stored.is_string() ? std::string(stored.as_string()) : std::string();
  // rfind with position 0 tests just the beginning of the path. The stored path brings its own
  // slash, so the base address is joined without one. Full addresses and empty values are returned
  // as they are.
  return path.rfind('/', 0) == 0 ? site.baseUrl() + path : path;
}

// The ratio is derived from the seed found in the address, so it needs no column of its own. An
// address without a seed is reported as "1".
std::string pictureRatio(const std::string& address) {
  const auto seed = P::seedOf(address);
  return seed ? P::previewRatioOf(*seed) : "1";
}

// Answers one page of a module: pictures and rows, both with stored paths turned into addresses of
// this site. An unknown or missing moduleId simply finds no rows and still succeeds with empty
// lists.
boost::json::value portalList(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto module = R::integerField(request, "moduleId", 0);
  const auto page = R::pageOf(request);
  boost::json::array pictures;
  // The pictures head the list, so later pages send an empty piclist and spare the query.
  if (page.number == 1) {
    // An item shows the title of the topic or article it opens, as that may have been edited since.
    for (const auto& row : db.query("SELECT p.*, COALESCE(t.title, a.title, p.title) AS shown FROM portal_pictures p "
                                    "LEFT JOIN topics t ON p.source_type = 'topic' AND t.id = p.source_id "
                                    "LEFT JOIN articles a ON p.source_type = 'news' AND a.aid = p.source_id "
                                    "WHERE module_id = ? ORDER BY p.id",
                                    {module})) {
      pictures.push_back(boost::json::object{{"fid", row.at("fid")},
                                             {"source_type", row.at("source_type")},
                                             {"source_id", row.at("source_id")},
                                             {"title", row.at("shown")},
                                             {"pic_path", siteAddress(site, row.at("pic_path"))},
                                             {"pic_toUrl", siteAddress(site, row.at("pic_to_url"))}});
    }
  }
  // The type tests stand inside the ON clauses because topics and articles have overlapping ids:
  // topic 1 must not lend its title to article 1. Left joins keep items whose source or account is
  // gone. Article rows get 0 likes, as the type test in the subquery fails for them. The query
  // asks for one row beyond the page to learn whether more follow.
  const auto rows = db.query(
      "SELECT r.*, a.gender, COALESCE(t.title, n.title, r.title) AS shown, (SELECT COUNT(*) FROM likes l WHERE "
      "r.source_type = 'topic' AND l.topic_id = r.source_id AND l.post_id = 0) AS likes FROM portal_rows r "
      "LEFT JOIN accounts a ON a.uid = r.user_id LEFT JOIN topics t ON r.source_type = 'topic' AND t.id = "
      "r.source_id LEFT JOIN articles n ON r.source_type = 'news' AND n.aid = r.source_id WHERE module_id = ? "
      "ORDER BY r.id LIMIT ? OFFSET ?",
      {module, page.size + 1, page.offset()});
  boost::json::array list;
  // Stops at page.size so that the extra row is not delivered.
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
    const auto& row = rows[i];
    const auto picture = siteAddress(site, row.at("pic_path"));
    // The avatar's path is made from the user id, not read from accounts. as_int64 insists on an
    // integer, so a row must have a user_id even though the column permits null.
    const auto avatar = site.baseUrl() + P::pathOf(static_cast<std::uint32_t>(row.at("user_id").as_int64()));
    list.push_back(boost::json::object{{"title", row.at("shown")},
                                       {"summary", row.at("summary")},
                                       {"user_id", row.at("user_id")},
                                       {"user_nick_name", row.at("user_nick_name")},
                                       {"last_reply_date", "1700000000000"},
                                       {"hits", row.at("hits")},
                                       {"replies", row.at("replies")},
                                       {"pic_path", picture},
                                       {"ratio", pictureRatio(picture)},
                                       {"fid", row.at("fid")},
                                       {"source_type", row.at("source_type")},
                                       {"source_id", row.at("source_id")},
                                       {"redirectUrl", ""},
                                       {"userAvatar", avatar},
                                       {"recommendAdd", row.at("likes")},
                                       {"isHasRecommendAdd", 0},
                                       {"distance", 0},
                                       {"imageList", boost::json::array{}},
                                       {"location", ""},
                                       {"sourceWebUrl", siteAddress(site, row.at("source_web_url"))},
                                       {"gender", row.at("gender")},
                                       {"board_name", row.at("board_name")},
                                       {"board_id", row.at("board_id")}});
  }
  // The extra row decides has_next: with a page size of 10, 11 rows mean another page and 10 or
  // fewer mean the end.
  return R::success({{"piclist", std::move(pictures)},
                     {"list", std::move(list)},
                     {"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}});
}

// An article's blocks with the site's own paths (pictures, clips, links) as their addresses.
boost::json::value articleContent(ForumSite& site, const boost::json::value& stored) {
  // This overload throws on malformed text, so stored content has to be valid JSON. Content that
  // is valid but not an array is returned untouched.
  auto content = boost::json::parse(stored.as_string());
  if (!content.is_array()) return content;
  for (auto& block : content.as_array()) {
    auto* fields = block.if_object();
    // Text is skipped before any rewriting; a paragraph that happens to begin with a slash would
    // otherwise gain the site's address in front.
    if (!fields || textIn(*fields, "type") == "text") continue;
    // In a link block content is the label and url the target, so the label must not be treated as
    // a path.
    if (textIn(*fields, "type") == "url") {
      if (auto* link = fields->if_contains("url")) *link = siteAddress(site, *link);
      continue;
    }
    // All remaining kinds, unknown ones included, are taken to hold a path in content. A value
    // without a leading slash survives unchanged, but a non-string value would become an empty
    // text.
    if (auto* address = fields->if_contains("content")) *address = siteAddress(site, *address);
    auto* extra = fields->if_contains("extraInfo");
    auto* source = extra && extra->is_object() ? extra->as_object().if_contains("source") : nullptr;
    if (source) *source = siteAddress(site, *source);
  }
  return content;
}

// Serves one article by the aid in the JSON field, counting the visit. The aid may be a number or
// a string, as textIn accepts both.
boost::json::value article(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto json = R::jsonField(request, "json");
  if (!json || !json->is_object()) return R::failure("参数错误");
  const auto rows = db.query("SELECT * FROM articles WHERE aid = ?", {textIn(json->as_object(), "aid")});
  if (rows.empty()) return R::failure("文章不存在");
  const auto& row = rows.front();
  // The row was read before this update, so the reply shows the count without the present visit: a
  // stored 1024 is sent as 1024 and the next reader sees 1025.
  db.run("UPDATE articles SET view_num = view_num + 1 WHERE aid = ?", {row.at("aid")});
  // An aggregate without GROUP BY yields exactly one row, even for no comments, which is why
  // front() needs no check.
  const auto comments = db.query("SELECT count(*) AS n FROM article_comments WHERE aid = ?", {row.at("aid")});
  return R::success({{"body",
                      {{"newsInfo",
                        {{"title", row.at("title")},
                         {"author", row.at("author")},
                         {"from", row.at("source")},
                         {"dateline", row.at("dateline")},
                         {"viewNum", row.at("view_num")},
                         {"commentNum", comments.front().at("n")},
                         {"summary", row.at("summary")},
                         {"allowComment", row.at("allow_comment")},
                         {"articleUrl", siteAddress(site, row.at("article_url"))},
                         {"content", articleContent(site, row.at("content"))}}}}}});
}

// Lists an article's comments, newest first. The article id arrives under "id" here, while the
// article request uses "aid".
boost::json::value commentList(SiteDb& db, const RecordedRequest& request) {
  const auto json = R::jsonField(request, "json");
  if (!json || !json->is_object()) return R::failure("参数错误");
  const auto page = paging(json->as_object(), 10);
  // SQLite turns the time text into a number for the division, so 1700000100000 becomes 1700000100
  // seconds, which strftime then renders in the server's local time. The id order stands in for
  // the time order, as ids grow with each insert.
  const auto rows = db.query(
      // Comments keep their moment in ms; a client shows the time text as delivered, so it goes out as a date.
      "SELECT c.*, strftime('%Y-%m-%d %H:%M', c.time / 1000, 'unixepoch', 'localtime') AS shown, a.username, "
      "site_address(a.avatar) AS avatar FROM article_comments c JOIN accounts a "
      "ON a.uid = c.uid WHERE c.aid = ? ORDER BY c.id DESC LIMIT ? OFFSET ?",
      {textIn(json->as_object(), "id"), page.size + 1, page.offset()});
  boost::json::array list;
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
    const auto& row = rows[i];
    // The stored segments are parsed so that the client receives an array and not a string
    // containing JSON.
    list.push_back(boost::json::object{{"id", row.at("id")},
                                       {"uid", row.at("uid")},
                                       {"username", row.at("username")},
                                       {"avatar", row.at("avatar")},
                                       {"time", row.at("shown")},
                                       {"content", boost::json::parse(row.at("content").as_string())},
                                       {"managePanel", boost::json::array{}}});
  }
  return R::success({{"body", {{"list", std::move(list)}}},
                     {"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}});
}

// The typed text of a comment: the client escaped each segment's "infor".
boost::json::array commentSegments(const boost::json::value* content) {
  // Missing or non-array content ends as an empty array, which sendComment reports as an empty
  // comment.
  boost::json::array segments;
  if (!content || !content->is_array()) return segments;
  for (const auto& segment : content->as_array()) {
    if (!segment.is_object()) continue;
    const auto text = R::percentDecoded(textIn(segment.as_object(), "infor"));
    // The type sent by the client is dropped and every segment becomes plain text, so a type 10
    // segment comes from the server's own quoting. Segments that decode to nothing are left out.
    if (!text.empty()) segments.push_back(boost::json::object{{"type", 0}, {"infor", text}});
  }
  return segments;
}

// The work runs inside asMember, which supplies the uid. Each check returns before the insert, so
// a refused comment leaves no trace in the table.
boost::json::value sendComment(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto json = R::jsonField(request, "json");
    if (!json || !json->is_object()) return R::failure("参数错误");
    const auto& object = json->as_object();
    const auto articles = db.query("SELECT allow_comment FROM articles WHERE aid = ?", {textIn(object, "id")});
    if (articles.empty()) return R::failure("文章不存在");
    if (articles.front().at("allow_comment").as_int64() == 0) return R::failure("该文章不允许评论");
    auto segments = commentSegments(object.if_contains("content"));
    // Tested before the quote is added; afterwards the array would not be empty, and a bare quote
    // would pass as a comment.
    if (segments.empty()) return R::failure("评论内容不能为空");
    // Without quoteCommentId the parameter is an empty text that matches no id, so the comment is
    // stored unquoted. An id that no longer exists has the same effect.
    const auto quoted = db.query(
        "SELECT c.content, a.username FROM article_comments c JOIN accounts a ON a.uid = c.uid WHERE c.id = ?",
        {textIn(object, "quoteCommentId")});
    if (!quoted.empty()) {
      const auto original = boost::json::parse(quoted.front().at("content").as_string());
      // Just the first segment of the quoted comment is cited. If its array is empty or the
      // segment has no infor, the quote consists of the name alone.
      const auto* first = original.as_array().empty() ? nullptr : original.as_array().front().as_object().if_contains("infor");
      // Inserted at the front so the quote precedes the member's text. A comment by X reading 越来越好
      // becomes "引用 X: 越来越好".
      segments.insert(segments.begin(), boost::json::object{
                                        {"type", 10},
                                        {"infor", "引用 " + std::string(quoted.front().at("username").as_string()) +
                                                      ": " + (first && first->is_string() ? std::string(first->as_string()) : "")}});
    }
    // Milliseconds since the epoch, the unit the seeds use and commentList divides by 1000.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    db.run("INSERT INTO article_comments (aid, uid, time, content) VALUES (?, ?, ?, ?)",
           {textIn(object, "id"), uid, std::to_string(now), boost::json::serialize(segments)});
    return R::success({}, "评论成功");
  });
}

// Used both to register the route and to cut the id out of the path, so the two cannot drift
// apart. The article_url values in the seeds spell out the same prefix and must be changed with
// it.
constexpr std::string_view kArticlePath = "/portal/article/";

// Where an article's shared address leads: its title over its texts.
std::optional<RawReply> articlePage(SiteDb& db, const RecordedRequest& request) {
  // For /portal/article/3 the part after the prefix is "3". An empty or non-numeric remainder
  // matches no aid and yields no page.
  const auto rows =
      db.query("SELECT title, content FROM articles WHERE aid = ?", {request.path.substr(kArticlePath.size())});
  if (rows.empty()) return std::nullopt;
  std::vector<std::string> lines;
  const auto content = boost::json::parse(rows.front().at("content").as_string());
  // Pictures, clips and links are passed over here; the page consists of the text blocks in their
  // stored order.
  for (const auto& block : content.as_array()) {
    if (block.is_object() && textIn(block.as_object(), "type") == "text") {
      lines.push_back(textIn(block.as_object(), "content"));
    }
  }
  return SitePages::page(rows.front().at("title").as_string(), lines);
}

// The pages the portal's items and articles link to; nothing under them.
std::optional<RawReply> linkedPage(const RecordedRequest& request) {
  // The whole path is compared, so /activity/x matches neither branch and yields no page.
  if (request.path == "/activity") {
    return SitePages::page("活动报名", {"霍尔凡社区两周年线下聚会：十二月二日下午两点，城东茶馆。",
                                        "名额五十人，在公告与建议版块回帖报名，写明人数即可。"});
  }
  if (request.path == "/contest") {
    return SitePages::page("全部作品",
                           {"冬季摄影大赛评出的十幅获奖作品：",
                            "雪后断桥、灯火长街、湖面晨雾、老城屋檐、夜归电车、冰封荷塘、雪中红梅、城墙远眺、"
                            "街角咖啡馆、跨年烟火。"});
  }
  return std::nullopt;
}

}  // namespace

// Connects the site's route names and file paths to the handlers above. The tables are created
// first, so a handler never queries a missing one. The lambdas hold references to site and db,
// which must outlive the routes.
void registerPortalHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createPortalTables(db);
  site.route("URL_SUFFIX_HOLVAN_PORTALS_LIST", [&site](const RecordedRequest& r) { return portalList(site, r); });
  site.route("URL_SUFFIX_HOLVAN_INFORMATION_LIST", [&site](const RecordedRequest& r) { return article(site, r); });
  // The comment handlers take the database alone: avatars get their address from the SQL function
  // site_address, so baseUrl is not needed.
  site.route("URL_SUFFIX_COMMENT_LIST", [&db](const RecordedRequest& r) { return commentList(db, r); });
  site.route("URL_SUFFIX_COMMENT", [&db](const RecordedRequest& r) { return sendComment(db, r); });
  site.routeFiles(kArticlePath, [&db](const RecordedRequest& r) { return articlePage(db, r); });
  // Both paths share linkedPage, which picks the page by request.path. A new address needs an
  // entry here and a branch there.
  for (const char* path : {"/activity", "/contest"}) site.routeFiles(path, linkedPage);
}

}  // namespace forumsite
