// Topic lists (request codes 49 and 79), topic pages (52), favourites (48), likes (29) and
// poll votes (104). The tables and demo topics live in SiteTopics.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePictures.h"
#include "SiteReplies.h"
#include "SiteTopics.h"

#include <sstream>

namespace forumsite {
namespace {

namespace json = boost::json;

// Answers topic reading and member actions with SQL over tables that registration has SiteTopics
// create. The two lists and the topic page each build one condition and one array of values, use
// both for a count and then for the page of rows, and finish in pageReply, which works out from
// the count whether more follows. Favourites, likes and votes run inside SiteAccounts::asMember,
// which gives them the uid, whereas the reading handlers ask for the viewer here. SiteTopics turns
// the rows into the objects the client gets.
std::int64_t viewerOf(SiteDb& db, const RecordedRequest& request) { return SiteAccounts::caller(db, request).uid; }

// The values of a filter followed by the page's limit and offset.
json::array withPaging(json::array values, const SitePage& paging) {
  // Size goes before offset because the queries end in LIMIT ? OFFSET ?. The array is a copy, so
  // the caller's values still fit the count query.
  values.push_back(paging.size);
  values.push_back(paging.offset());
  return values;
}

// The total must count the same rows the page query selects before its limit, or has_next would be
// wrong at the end of the list.
json::value pageReply(json::object fields, std::int64_t total, const SitePage& paging) {
  fields["total_num"] = total;
  fields["has_next"] = paging.isFollowedIn(total) ? 1 : 0;
  return SiteReplies::success(std::move(fields));
}

json::array listItems(ForumSite& site, const std::vector<json::object>& rows, std::int64_t viewer) {
  json::array items;
  for (const auto& row : rows) items.push_back(SiteTopics::listItem(site, row, viewer));
  return items;
}

// A board's topics in a sort order, with the board's announcements and header on page 1.
json::value topicList(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto paging = SiteReplies::pageOf(request, 20);
  const auto boardId = SiteReplies::integerField(request, "boardId", 0);
  const auto sortby = SiteReplies::fieldOr(request, "sortby", "all");
  // The id is bound twice, once for each placeholder of the condition below. A boardId of 0 makes
  // its first half true and so lists the topics of all boards.
  json::array values{boardId, boardId};
  std::string where = "WHERE (? = 0 OR t.board_id = ?)";
  // sortby acts as a filter as well as an order: "marrow" and "top" narrow the rows and keep the
  // order by last reply, while "new" changes only the order.
  if (sortby == "marrow") where += " AND t.essence = 1";
  if (sortby == "top") where += " AND t.top = 1";
  const auto filterType = SiteReplies::fieldOr(request, "filterType");
  if (filterType == "typeid" || filterType == "sortid") {
    where += filterType == "typeid" ? " AND t.type_id = ?" : " AND t.sort_id = ?";
    // The value is added exactly when its placeholder is. Another filterType adds neither, so the
    // two stay matched.
    values.push_back(json::value(SiteReplies::fieldOr(request, "filterId")));
  }
  // The texts joined into the query are fixed ones; values from the request are bound. With sortby
  // "new" and topOrder "1" the rows are sorted by t.top, t.created and t.id, all descending. The
  // id settles ties, so a topic doesn't move between pages when times are equal.
  std::string order = sortby == "new" ? "t.created DESC" : "t.last_reply DESC";
  if (SiteReplies::fieldOr(request, "topOrder") == "1") order = "t.top DESC, " + order;
  const auto total = db.query("SELECT COUNT(*) AS n FROM topics t " + where, values).front().at("n").as_int64();
  // The LEFT JOIN keeps topics whose board no longer exists, as the count above does; an inner
  // join would return fewer rows than the total says.
  const auto rows = db.query("SELECT t.*, b.name AS board_name FROM topics t LEFT JOIN boards b ON b.id = t.board_id " +
                                 where + " ORDER BY " + order + ", t.id DESC LIMIT ? OFFSET ?",
                             withPaging(values, paging));
  json::object fields{{"list", listItems(site, rows, viewerOf(db, request))}};
  // Later pages and the list of all boards leave these fields out altogether rather than sending
  // them empty.
  if (paging.number == 1 && boardId > 0) {
    json::array announcements;
    for (const auto& a : db.query("SELECT * FROM board_announcements WHERE board_id = ? ORDER BY id", {boardId})) {
      announcements.push_back({{"announce_id", a.at("id")}, {"author", a.at("author")}, {"start_date", a.at("start_date")},
                               {"title", a.at("title")}, {"redirect", ""}});
    }
    fields["anno_list"] = std::move(announcements);
    const auto board = db.query("SELECT name, description FROM boards WHERE id = ?", {boardId});
    // An unknown board gets neither a header nor a pinned list, though anno_list has been set by
    // then.
    if (!board.empty()) {
      fields["forumInfo"] = {{"id", boardId}, {"title", board.front().at("name")},
                             {"description", board.front().at("description")},
                             {"icon", site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(1000 + boardId))}};
      json::array pinned;
      // Takes all pinned topics of the board, whatever filter or order the request chose for the
      // main list.
      for (const auto& t : db.query("SELECT id, title FROM topics WHERE board_id = ? AND top = 1 ORDER BY id", {boardId})) {
        pinned.push_back({{"id", t.at("id")}, {"title", t.at("title")}});
      }
      fields["topTopicList"] = std::move(pinned);
    }
  }
  return pageReply(std::move(fields), total, paging);
}

// One member's topics, the topics they replied to, or their favourites.
json::value userTopicList(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto paging = SiteReplies::pageOf(request, 20);
  const auto uid = SiteReplies::integerField(request, "uid", 0);
  const auto type = SiteReplies::fieldOr(request, "type", "topic");
  // Each of the three conditions has exactly one placeholder, for the uid, so one array of values
  // serves them all. An unknown type falls back to the member's own topics.
  std::string where = "WHERE t.uid = ?";
  // A topic the member answered several times still appears once, which a plain join with posts
  // would not ensure. is_main = 0 leaves out the opening posts.
  if (type == "reply") where = "WHERE t.id IN (SELECT topic_id FROM posts WHERE uid = ? AND is_main = 0)";
  if (type == "favorite") where = "WHERE t.id IN (SELECT topic_id FROM favorites WHERE uid = ?)";
  const json::array values{uid};
  const auto total = db.query("SELECT COUNT(*) AS n FROM topics t " + where, values).front().at("n").as_int64();
  const auto rows = db.query("SELECT t.*, b.name AS board_name FROM topics t LEFT JOIN boards b ON b.id = t.board_id " +
                                 where + " ORDER BY t.last_reply DESC, t.id DESC LIMIT ? OFFSET ?",
                             withPaging(values, paging));
  return pageReply({{"list", listItems(site, rows, viewerOf(db, request))}}, total, paging);
}

// A topic page: the main post and one page of replies, optionally one author's, in order.
json::value topicPage(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto paging = SiteReplies::pageOf(request, 10);
  const auto topicId = SiteReplies::integerField(request, "topicId", 0);
  const auto viewer = viewerOf(db, request);
  // Only page 1 counts as a visit, so leafing through the replies doesn't raise the number. It
  // runs before the topic is read, so the row already includes this visit.
  if (paging.number == 1) db.run("UPDATE topics SET hits = hits + 1 WHERE id = ?", {topicId});
  auto topic = SiteTopics::topicObject(site, topicId, viewer);
  if (!topic) return SiteReplies::failure("帖子不存在或已被删除");
  const auto author = SiteReplies::integerField(request, "authorId", 0);
  // The main post travels in "topic", so it is left out here and the total counts replies alone.
  // An author of 0 switches the author filter off, which is why that value is bound twice.
  const std::string where = "WHERE topic_id = ? AND is_main = 0 AND (? = 0 OR uid = ?)";
  const std::string order = SiteReplies::fieldOr(request, "order") == "1" ? "DESC" : "ASC";
  const json::array values{topicId, author, author};
  const auto total = db.query("SELECT COUNT(*) AS n FROM posts " + where, values).front().at("n").as_int64();
  json::array list;
  for (const auto& post :
       db.query("SELECT * FROM posts " + where + " ORDER BY position " + order + " LIMIT ? OFFSET ?", withPaging(values, paging))) {
    list.push_back(SiteTopics::replyObject(site, post, viewer));
  }
  // Relies on the topic having been found above, so front() has a row. If its board is gone, the
  // LEFT JOIN still gives that row, with a null name.
  const auto board = db.query("SELECT t.board_id, b.name FROM topics t LEFT JOIN boards b ON b.id = t.board_id WHERE t.id = ?",
                              {topicId});
  return pageReply({{"topic", std::move(*topic)},
                    {"list", std::move(list)},
                    {"boardId", board.front().at("board_id")},
                    {"forumName", board.front().at("name")},
                    {"forumTopicUrl", site.baseUrl() + "/forum-site/topic/" + std::to_string(topicId)}},
                   total, paging);
}

// Adds or removes a favourite topic ("tid") or a followed board ("fid").
json::value favourite(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    const auto id = SiteReplies::integerField(request, "id", 0);
    // Any action other than "favorite" removes, and any idType other than "fid" means a topic.
    const bool add = SiteReplies::fieldOr(request, "action") == "favorite";
    const bool board = SiteReplies::fieldOr(request, "idType") == "fid";
    // Table and column names can't be bound as parameters, so they are picked from these fixed
    // texts and the request's values stay out of the statement.
    const char* table = board ? "board_follows" : "favorites";
    const char* column = board ? "board_id" : "topic_id";
    auto& db = site.db();
    if (add) {
      db.run(std::string("INSERT OR IGNORE INTO ") + table + " (uid, " + column + ") VALUES (?, ?)", {uid, id});
    } else {
      // Removing something that isn't stored changes nothing and is still answered as a success.
      db.run(std::string("DELETE FROM ") + table + " WHERE uid = ? AND " + column + " = ?", {uid, id});
    }
    return SiteReplies::success({}, add ? "收藏成功" : "取消收藏成功");
  });
}

json::value support(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    const auto topicId = SiteReplies::integerField(request, "tid", 0);
    // A post id of 0 stands for a like of the topic itself, so pid is read only when the type is
    // "post". Liking a topic and liking one of its posts are therefore separate rows.
    const auto postId = SiteReplies::fieldOr(request, "type") == "post" ? SiteReplies::integerField(request, "pid", 0) : 0;
    auto& db = site.db();
    if (db.query("SELECT id FROM topics WHERE id = ?", {topicId}).empty()) return SiteReplies::failure("帖子不存在或已被删除");
    // Looks for the same member, topic and post, so a repeated like gets its own message and adds
    // no second row.
    if (!db.query("SELECT 1 FROM likes WHERE uid = ? AND topic_id = ? AND post_id = ?", {uid, topicId, postId}).empty()) {
      return SiteReplies::failure("您已经赞过了");
    }
    db.run("INSERT INTO likes (uid, topic_id, post_id) VALUES (?, ?, ?)", {uid, topicId, postId});
    return SiteReplies::success({}, "赞 +1");
  });
}

std::vector<std::int64_t> optionIds(const std::string& text) {
  std::vector<std::int64_t> ids;
  std::stringstream stream(text);
  // Empty parts are skipped, so "3,,5" gives 3 and 5. Text that doesn't start with a number
  // becomes 0, which vote then looks up like any other option id.
  for (std::string part; std::getline(stream, part, ',');) {
    if (!part.empty()) ids.push_back(std::atoll(part.c_str()));
  }
  return ids;
}

json::value vote(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    const auto topicId = SiteReplies::integerField(request, "tid", 0);
    const auto options = optionIds(SiteReplies::fieldOr(request, "options"));
    // Declared outside the transaction because its callback returns nothing; each branch inside
    // leaves its answer here.
    json::value reply;
    site.db().transaction([&](SiteDb& db) {
      const auto topic = db.query("SELECT poll_type FROM topics WHERE id = ? AND type = 'vote'", {topicId});
      // poll_type is the largest number of options one ballot may name, and the max lets a stored
      // 0 still allow one: 0 and 1 accept a single option, 3 accepts up to three.
      if (topic.empty()) {
        reply = SiteReplies::failure("投票不存在");
      } else if (options.empty() || static_cast<std::int64_t>(options.size()) > std::max<std::int64_t>(1, topic.front().at("poll_type").as_int64())) {
        reply = SiteReplies::failure("选项数目不对");
      } else if (!db.query("SELECT 1 FROM poll_ballots WHERE topic_id = ? AND uid = ?", {topicId, uid}).empty()) {
        reply = SiteReplies::failure("您已经投过票了");
      } else {
        // Every option is looked up before the first vote is added, so one that belongs to another
        // poll leaves the tallies as they were. The return leaves only the callback, and the
        // failure set just before it is what the client gets.
        for (const auto option : options) {
          if (db.query("SELECT 1 FROM poll_items WHERE id = ? AND topic_id = ?", {option, topicId}).empty()) {
            reply = SiteReplies::failure("选项不存在");
            return;
          }
        }
        for (const auto option : options) db.run("UPDATE poll_items SET votes = votes + 1 WHERE id = ?", {option});
        // This row is what the ballot check above finds when the member votes again.
        db.run("INSERT INTO poll_ballots (topic_id, uid) VALUES (?, ?)", {topicId, uid});
        reply = SiteReplies::success({}, "投票成功");
      }
    });
    return reply;
  });
}

}  // namespace

// The tables have to exist before a handler runs its first query. Each handler keeps a reference
// to the site, so it must outlive its routes.
void registerTopicHandlers(ForumSite& site) {
  SiteTopics::createTables(site.db());
  site.route("URL_SUFFIX_TOPICLIST", [&site](const RecordedRequest& r) { return topicList(site, r); });
  site.route("URL_SUFFIX_MYTOPIC_LIST", [&site](const RecordedRequest& r) { return userTopicList(site, r); });
  site.route("URL_SUFFIX_TOPIC_AND_REPLY", [&site](const RecordedRequest& r) { return topicPage(site, r); });
  site.route("URL_SUFFIX_ADD_DELETE_FAVOURITE", [&site](const RecordedRequest& r) { return favourite(site, r); });
  site.route("URL_SUFFIX_SUPPORT", [&site](const RecordedRequest& r) { return support(site, r); });
  site.route("URL_SUFFIX_USERVOTE", [&site](const RecordedRequest& r) { return vote(site, r); });
}

}  // namespace forumsite
