// Portal modules (headline pictures and rows pointing at topics or articles), articles and
// their comments.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteReplies.h"

#include <algorithm>
#include <chrono>

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;

void seed(SiteDb& db) {
  db.exec(
      "INSERT INTO portal_pictures (module_id, fid, source_type, source_id, title, pic_path, pic_to_url) VALUES "
      "(3, 1, 'news', 1, '霍尔凡社区两周年', '/portal/pic1.jpg', ''), "
      "(3, 1, 'topic', 2, '周末去颐和园拍照', '/portal/pic2.jpg', ''), "
      "(3, 0, 'news', 0, '活动报名', '/portal/pic3.jpg', 'http://127.0.0.1/activity')");
  db.exec(
      "INSERT INTO portal_rows (module_id, fid, source_type, source_id, title, summary, user_id, user_nick_name, "
      "pic_path, hits, replies, board_id, board_name, source_web_url) VALUES "
      "(3, 1, 'news', 1, '霍尔凡社区两周年', '感谢每一位会员的陪伴', 1, '霍尔凡管理员', '/portal/a1.jpg', 1024, 3, 0, '', "
      "'/portal/article/1'), "
      "(3, 2, 'topic', 2, '周末去颐和园拍照', '有一起的吗？带上三脚架', 3, '小红', '/portal/t2.jpg', 88, 12, 2, "
      "'摄影天地', '/topic/2'), "
      "(3, 1, 'news', 2, '社区文明公约', '请文明发言，共建和谐社区', 1, '霍尔凡管理员', '', 300, 0, 0, '', "
      "'/portal/article/2')");
  const auto content1 = R"([{"type":"text","content":"霍尔凡社区已经两岁了！"},
      {"type":"image","content":"/portal/a1_small.jpg","extraInfo":{"source":"/portal/a1.jpg"}},
      {"type":"text","content":"感谢大家一路相伴，\"未来\"更精彩 & 100%用心。"},
      {"type":"url","content":"活动详情","url":"http://127.0.0.1/activity"}])";
  db.run(
      "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
      "content) VALUES (1, '霍尔凡社区两周年', '霍尔凡管理员', '社区公告', '1700000000000', 1024, '', 1, "
      "'/portal/article/1', ?)",
      {content1});
  db.run(
      "INSERT INTO articles (aid, title, author, source, dateline, view_num, summary, allow_comment, article_url, "
      "content) VALUES (2, '社区文明公约', '霍尔凡管理员', '社区公告', '1699000000000', 300, '请文明发言', 0, "
      "'/portal/article/2', ?)",
      {R"([{"type":"text","content":"一、文明发言。二、禁止广告。"}])"});
  db.run(
      "INSERT INTO article_comments (aid, uid, time, content) VALUES (1, 2, '1700000100000', ?), "
      "(1, 3, '1700000200000', ?)",
      {R"([{"type":0,"infor":"生日快乐！"}])", R"([{"type":0,"infor":"越来越好"}])"});
}

void createTables(SiteDb& db) {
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
  if (db.query("SELECT 1 FROM articles LIMIT 1").empty()) seed(db);
}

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

std::string textIn(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (!value) return {};
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_int64()) return std::to_string(value->as_int64());
  return {};
}

boost::json::value portalList(SiteDb& db, const RecordedRequest& request) {
  const auto module = R::integerField(request, "moduleId", 0);
  const auto page = R::pageOf(request);
  boost::json::array pictures;
  if (page.number == 1) {
    for (const auto& row : db.query("SELECT * FROM portal_pictures WHERE module_id = ? ORDER BY id", {module})) {
      pictures.push_back(boost::json::object{{"fid", row.at("fid")}, {"source_type", row.at("source_type")},
                                             {"source_id", row.at("source_id")}, {"title", row.at("title")},
                                             {"pic_path", row.at("pic_path")}, {"pic_toUrl", row.at("pic_to_url")}});
    }
  }
  const auto rows = db.query(
      "SELECT r.*, a.avatar, a.gender FROM portal_rows r LEFT JOIN accounts a ON a.uid = r.user_id "
      "WHERE module_id = ? ORDER BY r.id LIMIT ? OFFSET ?",
      {module, page.size + 1, page.offset()});
  boost::json::array list;
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
    const auto& row = rows[i];
    list.push_back(boost::json::object{
        {"title", row.at("title")}, {"summary", row.at("summary")}, {"user_id", row.at("user_id")},
        {"user_nick_name", row.at("user_nick_name")}, {"last_reply_date", "1700000000000"},
        {"hits", row.at("hits")}, {"replies", row.at("replies")}, {"pic_path", row.at("pic_path")},
        {"fid", row.at("fid")}, {"source_type", row.at("source_type")}, {"source_id", row.at("source_id")},
        {"redirectUrl", ""}, {"userAvatar", row.at("avatar")}, {"recommendAdd", 0}, {"isHasRecommendAdd", 0},
        {"distance", 0}, {"imageList", boost::json::array{}}, {"location", ""},
        {"sourceWebUrl", row.at("source_web_url")}, {"gender", row.at("gender")},
        {"board_name", row.at("board_name")}, {"board_id", row.at("board_id")}});
  }
  return R::success({{"piclist", std::move(pictures)},
                     {"list", std::move(list)},
                     {"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}});
}

boost::json::value article(SiteDb& db, const RecordedRequest& request) {
  const auto json = R::jsonField(request, "json");
  if (!json || !json->is_object()) return R::failure("参数错误");
  const auto rows = db.query("SELECT * FROM articles WHERE aid = ?", {textIn(json->as_object(), "aid")});
  if (rows.empty()) return R::failure("文章不存在");
  const auto& row = rows.front();
  db.run("UPDATE articles SET view_num = view_num + 1 WHERE aid = ?", {row.at("aid")});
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
                         {"articleUrl", row.at("article_url")},
                         {"content", boost::json::parse(row.at("content").as_string())}}}}}});
}

boost::json::value commentList(SiteDb& db, const RecordedRequest& request) {
  const auto json = R::jsonField(request, "json");
  if (!json || !json->is_object()) return R::failure("参数错误");
  const auto page = paging(json->as_object(), 10);
  const auto rows = db.query(
      "SELECT c.*, a.username, a.avatar FROM article_comments c JOIN accounts a ON a.uid = c.uid WHERE c.aid = ? "
      "ORDER BY c.id DESC LIMIT ? OFFSET ?",
      {textIn(json->as_object(), "id"), page.size + 1, page.offset()});
  boost::json::array list;
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
    const auto& row = rows[i];
    list.push_back(boost::json::object{{"id", row.at("id")},
                                       {"uid", row.at("uid")},
                                       {"username", row.at("username")},
                                       {"avatar", row.at("avatar")},
                                       {"time", row.at("time")},
                                       {"content", boost::json::parse(row.at("content").as_string())},
                                       {"managePanel", boost::json::array{}}});
  }
  return R::success({{"body", {{"list", std::move(list)}}},
                     {"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}});
}

// The typed text of a comment: the client escaped each piece's "infor".
boost::json::array commentPieces(const boost::json::value* content) {
  boost::json::array pieces;
  if (!content || !content->is_array()) return pieces;
  for (const auto& piece : content->as_array()) {
    if (!piece.is_object()) continue;
    const auto text = R::percentDecoded(textIn(piece.as_object(), "infor"));
    if (!text.empty()) pieces.push_back(boost::json::object{{"type", 0}, {"infor", text}});
  }
  return pieces;
}

boost::json::value sendComment(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto json = R::jsonField(request, "json");
    if (!json || !json->is_object()) return R::failure("参数错误");
    const auto& object = json->as_object();
    const auto articles = db.query("SELECT allow_comment FROM articles WHERE aid = ?", {textIn(object, "id")});
    if (articles.empty()) return R::failure("文章不存在");
    if (articles.front().at("allow_comment").as_int64() == 0) return R::failure("该文章不允许评论");
    auto pieces = commentPieces(object.if_contains("content"));
    if (pieces.empty()) return R::failure("评论内容不能为空");
    const auto quoted = db.query(
        "SELECT c.content, a.username FROM article_comments c JOIN accounts a ON a.uid = c.uid WHERE c.id = ?",
        {textIn(object, "quoteCommentId")});
    if (!quoted.empty()) {
      const auto original = boost::json::parse(quoted.front().at("content").as_string());
      const auto* first = original.as_array().empty() ? nullptr : original.as_array().front().as_object().if_contains("infor");
      pieces.insert(pieces.begin(), boost::json::object{
                                        {"type", 10},
                                        {"infor", "引用 " + std::string(quoted.front().at("username").as_string()) +
                                                      ": " + (first && first->is_string() ? std::string(first->as_string()) : "")}});
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    db.run("INSERT INTO article_comments (aid, uid, time, content) VALUES (?, ?, ?, ?)",
           {textIn(object, "id"), uid, std::to_string(now), boost::json::serialize(pieces)});
    return R::success({}, "评论成功");
  });
}

}  // namespace

void registerPortalHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createTables(db);
  site.route("URL_SUFFIX_HOLVAN_PORTALS_LIST", [&db](const RecordedRequest& r) { return portalList(db, r); });
  site.route("URL_SUFFIX_HOLVAN_INFORMATION_LIST", [&db](const RecordedRequest& r) { return article(db, r); });
  site.route("URL_SUFFIX_COMMENT_LIST", [&db](const RecordedRequest& r) { return commentList(db, r); });
  site.route("URL_SUFFIX_COMMENT", [&db](const RecordedRequest& r) { return sendComment(db, r); });
}

}  // namespace forumsite
