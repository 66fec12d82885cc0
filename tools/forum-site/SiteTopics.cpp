/*
 * Stores forum topics and their posts in SQL tables, fills an empty database with repeatable demo
 * data, and builds the JSON objects for topic lists and topic pages. A new topic becomes a topics
 * row plus a main post at position 1; a reply takes the next position and moves the topic's
 * last_reply. Content is kept as serialized JSON with site-relative addresses, which become full
 * ones on the way out, so stored rows do not depend on the host. List and topic objects pass
 * author and content through viewer checks first. createTables has to run before the other
 * database calls.
 */
#include "SiteTopics.h"

#include "SiteAccounts.h"
#include "SiteLayoutPages.h"
#include "SitePictures.h"
#include "SiteTopicPage.h"

#include <array>
#include <cstdlib>
#include <chrono>
#include <ctime>

namespace forumsite {

namespace json = boost::json;

namespace {

constexpr std::array kTitles{
    "周末去哪儿玩", "新手求助：怎么发图", "分享一组春天的照片", "C++20 协程入门笔记", "手机续航怎么提升",
    "今天的晚霞真美", "求推荐一本好书", "旅行攻略：西湖一日游", "大家用什么输入法", "编程语言之争",
    "数码产品开箱", "老照片的回忆", "有没有一起跑步的", "关于版规的建议", "家常菜做法分享",
    "最近看的电影", "猫咪日常", "学习打卡", "雨天的心情", "第一次来报到"};
constexpr std::array kSentences{
    "大家好[微笑]", "这个问题困扰我很久了[流泪]", "太棒了[鼓掌]", "哈哈哈[大笑]", "同意楼上的观点[强]",
    "路过看看[害羞]", "谢谢分享！[爱心]", "有图有真相[偷笑]", "周末一起出来玩吧", "学到了，收藏一下"};
// Topic i goes to entry i % 9, so board 2 gets topics 0, 9, 18 and so on. With 200 topics the
// first two boards hold 23 each and the others 22.
constexpr std::array<std::int64_t, 9> kDemoBoards{2, 3, 4, 5, 6, 7, 8, 10, 11};
// Indexed by uid - 1, so the demo uids run from 1 to 5 and the dice that pick an author must keep
// to that range.
constexpr std::array kDemoNames{"霍尔凡管理员", "小明", "小红", "阿强", "李雷"};

// The same demo site on every start.
class Dice {
 public:
  // A linear congruential step that relies on unsigned 32-bit wraparound. The low 8 bits are
  // dropped because they repeat after short periods in such a generator. The bound must not be 0.
  // Each call advances the state, so adding, removing or reordering a draw changes all demo data
  // drawn after it.
  std::uint32_t next(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_ = 20261213u;
};

json::object textItem(std::string text) { return {{"type", 0}, {"infor", std::move(text)}}; }

// Both addresses hold the same path without a host; the host is put in front when the content is
// read.
json::object pictureItem(std::uint32_t seed) {
  const auto path = SitePictures::pathOf(seed);
  return {{"type", 1}, {"infor", path}, {"originalInfo", path}};
}

std::string absolute(ForumSite& site, const json::value& address) {
  const auto* text = address.if_string();
  if (!text) return {};
  const std::string value(*text);
  return value.rfind('/', 0) == 0 ? site.baseUrl() + value : value;
}

// Remote emoticons stored by path ("[ferrun_phiz=/...]") point at this site.
std::string withSiteEmoticons(ForumSite& site, std::string text) {
  // The token includes the slash, so emoticons that already carry a full address do not match.
  static constexpr std::string_view kToken = "[ferrun_phiz=/";
  for (std::size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at + 1)) {
    // The insertion point lies before the token's slash: the token has 14 characters, so the base
    // address goes in at offset 13. The search then resumes one character after the match, so the
    // loop moves on even though the text has grown.
    text.insert(at + kToken.size() - 1, site.baseUrl());
  }
  return text;
}

// The kind of a content item: 0 text, 1 picture, 2 video, 3 voice, 4 link (numbers or texts).
std::int64_t itemType(const json::object& item) {
  // A missing type, or one that is neither an integer nor a string, counts as text. So does a
  // string without a leading number, since atoll returns 0 for it; "1" gives 1.
  const auto* type = item.if_contains("type");
  if (!type) return 0;
  if (type->is_int64()) return type->get_int64();
  if (type->is_string()) return std::atoll(std::string(type->get_string()).c_str());
  return 0;
}

// Damaged JSON and JSON that is not an array both become an empty array, so one bad row yields an
// item without content rather than an exception in a whole list.
json::array parseContent(const std::string& stored) {
  json::error_code ec;
  auto value = json::parse(stored, ec);
  return !ec && value.is_array() ? value.get_array() : json::array{};
}

// Skips pictures, links and empty texts until it finds a text with characters in it. It supplies
// the subject line in lists and the text kept with a quote; content made of pictures alone gives
// an empty string.
std::string firstText(const json::array& content) {
  for (const auto& item : content) {
    const auto* object = item.if_object();
    if (!object) continue;
    const auto* infor = object->if_contains("infor");
    if (itemType(*object) == 0 && infor && infor->is_string() && !infor->get_string().empty()) return std::string(infor->get_string());
  }
  return {};
}

// Keeps the order of the content, which matters because listItem takes the first address as the
// cover.
std::vector<std::string> pictures(ForumSite& site, const json::array& content) {
  std::vector<std::string> found;
  for (const auto& item : content) {
    const auto* object = item.if_object();
    if (!object) continue;
    if (const auto* infor = object->if_contains("infor"); itemType(*object) == 1 && infor) found.push_back(absolute(site, *infor));
  }
  return found;
}

// The statement must name its result column n and return a row. An aggregate without GROUP BY does
// so even when nothing matches, which is why front() needs no check.
std::int64_t count(SiteDb& db, std::string_view sql, const json::array& values) {
  return db.query(sql, values).front().at("n").as_int64();
}

// Post id 0 means the topic itself; replies pass their own post id. The key of the likes table
// allows one like per member and target, so the second count is 0 or 1.
json::object supportPanel(SiteDb& db, std::int64_t topicId, std::int64_t postId, std::int64_t viewer) {
  const auto likes = count(db, "SELECT COUNT(*) AS n FROM likes WHERE topic_id = ? AND post_id = ?", {topicId, postId});
  const auto mine =
      count(db, "SELECT COUNT(*) AS n FROM likes WHERE topic_id = ? AND post_id = ? AND uid = ?", {topicId, postId, viewer});
  return {{"type", "support"}, {"title", "赞"}, {"action", ""},
          {"extParams", {{"recommendAdd", likes}, {"isHasRecommendAdd", mine > 0 ? 1 : 0}}}};
}

// An unknown account and a title that is not a string both fall back to the beginner's title.
std::string userTitle(SiteDb& db, std::int64_t uid) {
  const auto account = SiteAccounts::account(db, uid);
  if (account) {
    if (const auto* title = account->if_contains("title"); title && title->is_string()) return std::string(title->get_string());
  }
  return "新手上路";
}

constexpr std::string_view kAnonymousName = "匿名";

// A column the row does not have reads as not set. A query whose rows go to listItem must
// therefore select is_anonymous, is_hidden and only_author, or those settings have no effect
// there.
bool flagged(const json::object& topic, std::string_view column) {
  const auto* value = topic.if_contains(column);
  return value && value->is_int64() && value->get_int64() != 0;
}

// Viewer 0 never counts as the author, so a request without a member sees the masked form even if
// a row held uid 0.
bool masked(const json::object& topic, std::int64_t viewer) {
  const bool own = viewer != 0 && topic.at("uid").as_int64() == viewer;
  return flagged(topic, "is_anonymous") && !own;
}

// The author as others see it: an anonymous topic names nobody and leads to no profile.
std::string authorName(const json::object& topic, std::int64_t viewer) {
  return masked(topic, viewer) ? std::string(kAnonymousName) : std::string(topic.at("user_name").as_string());
}
std::int64_t authorId(const json::object& topic, std::int64_t viewer) {
  // Uid 0 goes with the anonymous name; both use the same test, so name and id are masked
  // together.
  return masked(topic, viewer) ? 0 : topic.at("uid").as_int64();
}

// What a hidden or author-only topic shows to anyone but its author.
std::optional<std::string> withheldNotice(const json::object& topic, std::int64_t viewer) {
  // The author is let through before the flags are read. For others only_author comes first, so a
  // topic with both flags shows the author-only notice.
  if (viewer != 0 && topic.at("uid").as_int64() == viewer) return std::nullopt;
  if (flagged(topic, "only_author")) return "本帖仅作者可见";
  if (flagged(topic, "is_hidden")) return "本帖内容已隐藏";
  return std::nullopt;
}

std::string deadlineText(std::int64_t ms) {
  // A poll without a deadline stores 0 and gets an empty text.
  if (ms <= 0) return "";
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  // Gives the deadline in the server's local time zone and drops the seconds. The formatted text,
  // such as "2026-01-02 03:04", takes 16 characters plus the terminator, well within the buffer.
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return std::string(text) + " 截止";
}

// Writes the topic, its main post and its poll options, and must run inside a transaction, as
// insertTopic does: topicObject finds nothing for a topic whose main post is missing. The creation
// time also serves as the first last_reply.
std::int64_t insertTopicRow(SiteDb& db, const NewTopic& topic, std::int64_t created) {
  const auto id = db.run(
      "INSERT INTO topics (board_id, uid, user_name, title, type, sort_id, type_id, location, created, last_reply, poll_type,"
      " poll_deadline, is_hidden, is_anonymous, only_author) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {topic.boardId, topic.uid, topic.userName, topic.title, topic.type, topic.sortId, topic.typeId, topic.location,
       created, created, topic.pollType, topic.pollDeadline, topic.hidden ? 1 : 0, topic.anonymous ? 1 : 0,
       topic.onlyAuthor ? 1 : 0});
  db.run("INSERT INTO posts (topic_id, uid, user_name, position, is_main, content, created, location) VALUES (?, ?, ?, 1, 1, ?, ?, ?)",
         {id, topic.uid, topic.userName, json::serialize(topic.content), created, topic.location});
  // Options are inserted in the given order and get their own ids, by which topicObject sorts them
  // later.
  for (const auto& item : topic.pollItems) db.run("INSERT INTO poll_items (topic_id, name) VALUES (?, ?)", {id, item});
  return id;
}

std::optional<std::int64_t> insertReplyRow(SiteDb& db, const NewReply& reply, std::int64_t created) {
  // MAX over no rows is NULL. A topic has its main post from the start, so NULL here means that
  // the topic does not exist, and nothing is written.
  const auto last = db.query("SELECT MAX(position) AS n FROM posts WHERE topic_id = ?", {reply.topicId});
  if (last.front().at("n").is_null()) return std::nullopt;
  std::string quoteName, quoteText;
  if (reply.quotePostId != 0) {
    // The topic id in the condition keeps a quote within its own topic. If the quoted post is not
    // found there, the reply is still stored, just without a quote.
    const auto quoted =
        db.query("SELECT user_name, content FROM posts WHERE id = ? AND topic_id = ?", {reply.quotePostId, reply.topicId});
    if (!quoted.empty()) {
      quoteName = std::string(quoted.front().at("user_name").as_string());
      // Name and text are copied into the reply, so showing a quote needs no second lookup and
      // does not follow later changes to the quoted post.
      quoteText = firstText(parseContent(std::string(quoted.front().at("content").as_string())));
    }
  }
  // The position is the highest one plus 1, so the first reply gets 2. Reading the maximum and
  // inserting belong in one transaction, or two replies could take the same position. is_main is
  // left to its default of 0.
  const auto id = db.run(
      "INSERT INTO posts (topic_id, uid, user_name, position, content, created, location, quote_user_name, quote_content)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {reply.topicId, reply.uid, reply.userName, last.front().at("n").as_int64() + 1, json::serialize(reply.content),
       created, reply.location, quoteName, quoteText});
  db.run("UPDATE topics SET last_reply = ? WHERE id = ?", {created, reply.topicId});
  return id;
}

// Rows of one table, written with few statements so that seeding stays quick for every test.
class BulkRows {
 public:
  // The table and column names go straight into the SQL text, so they must be fixed names from the
  // code; only row values are bound. The column list must not be empty, because write divides by
  // its size.
  BulkRows(std::string table, std::vector<std::string> columns) : table_(std::move(table)), columns_(std::move(columns)) {}

  // A row must have one value for each column, in the order of the column list. A wrong count
  // shows up only when write runs.
  void add(json::array row) { rows_.push_back(std::move(row)); }

  void write(SiteDb& db) const {
    // Stays under the oldest limit of host parameters in one statement (999).
    const std::size_t perStatement = 900 / columns_.size();
    // Builds the column list and one group of marks. The group starts as a lone bracket, so a
    // length of 1 identifies the first column; two columns give "(?, ?)".
    std::string names, marks = "(";
    for (const auto& column : columns_) {
      names += (names.empty() ? "" : ", ") + column;
      marks += marks.size() == 1 ? "?" : ", ?";
    }
    marks += ")";
    // With 14 columns a topics statement takes 900 / 14 = 64 rows, or 896 parameters, so 200
    // topics need four statements: three of 64 rows and one of 8. No rows means no statement.
    for (std::size_t start = 0; start < rows_.size(); start += perStatement) {
      const auto end = std::min(rows_.size(), start + perStatement);
      std::string sql = "INSERT INTO " + table_ + " (" + names + ") VALUES ";
      json::array values;
      // The marks and the values are appended in the same row order, since the parameters are
      // bound by position.
      for (std::size_t i = start; i < end; ++i) {
        sql += (i == start ? "" : ", ") + marks;
        for (const auto& value : rows_[i]) values.push_back(value);
      }
      db.run(sql, values);
    }
  }

 private:
  std::string table_;
  std::vector<std::string> columns_;
  std::vector<json::array> rows_;
};

// The demo site: the same topics, replies, polls and ratings on every start.
class DemoSeed {
 public:
  explicit DemoSeed(std::int64_t now) : now_(now) {}

  // Collects one topic with its posts, options and ratings in memory; write sends them to the
  // database. The number i decides the fixed patterns and the dice decide the rest. Ids are set
  // here rather than by the database, so posts can refer to their topic before anything is stored.
  void addTopic(int i) {
    const auto id = static_cast<std::int64_t>(i + 1);
    const auto uid = static_cast<std::int64_t>(1 + dice_.next(5));
    json::array content{textItem(kSentences[dice_.next(kSentences.size())])};
    if (i % 3 == 0) {
      // Drawn even when the tea house line below replaces it, so that the dice sequence stays the
      // same. That line gives topic 0 one picture, topic 9 two, topic 72 nine and topic 81 one
      // again.
      std::uint32_t n = 1 + dice_.next(3);
      // The tea house's picture topics run from one to nine pictures, for the grids of its feed rows.
      if (kDemoBoards[static_cast<std::size_t>(i) % kDemoBoards.size()] == 2) n = 1 + static_cast<std::uint32_t>(i / 9) % 9;
      for (std::uint32_t k = 0; k < n; ++k) content.push_back(pictureItem(static_cast<std::uint32_t>(i * 10) + k));
    }
    if (i % 17 == 0) content.push_back({{"type", 4}, {"infor", "社区帮助"}, {"url", "/help"}});
    content.push_back(textItem(kSentences[dice_.next(kSentences.size())]));
    const bool poll = i % 12 == 5;
    const std::string location = i % 10 == 0 ? "北京市海淀区" : "";
    // Topics lie 37 minutes apart: topic 0 is 7400 minutes old and topic 199 is 37 minutes old.
    // The 200 matches the loop in createTables; a larger count there would put topics in the
    // future.
    const auto created = now_ - static_cast<std::int64_t>(200 - i) * 37 * 60 * 1000;
    // Gives 0 to 8 replies. The upper end matters, because listItem marks a topic as hot from 8
    // replies on.
    const auto replies = dice_.next(9);
    const auto board = kDemoBoards[static_cast<std::size_t>(i) % kDemoBoards.size()];
    // The tea house's topics carry its classifications (3 to 5) in turn, for the board page's filter.
    const std::string typeId = board == 2 ? std::to_string(3 + (i / 9) % 3) : "";
    // The values follow the column order of topics_. last_reply is the creation time plus one
    // minute per reply, which equals the time of the last reply made below. The draws inside the
    // braces run from left to right, so their order is fixed too.
    topics_.add({id, board, uid, name(uid), title(i), poll ? "vote" : "normal", location, created,
                 created + replies * 60 * 1000, 20 + dice_.next(500), i % 9 == 0 ? 1 : 0, i % 50 == 7 ? 1 : 0,
                 poll ? 1 + dice_.next(2) : 0, typeId});
    addPost(id, uid, 1, content, created, location, "", "");
    if (poll) {
      for (const char* item : {"赞成", "反对", "无所谓"}) pollItems_.add({id, item});
    }
    std::string lastName, lastText;
    for (std::uint32_t r = 0; r < replies; ++r) {
      const auto author = static_cast<std::int64_t>(1 + dice_.next(5));
      const std::string text = kSentences[dice_.next(kSentences.size())];
      json::array reply{textItem(text)};
      // With at most 8 replies this is true only for r = 3. Picture seeds start at 5000 here,
      // while those of main posts end at 1998, so the two ranges do not meet.
      if (r % 7 == 3) reply.push_back(pictureItem(static_cast<std::uint32_t>(5000 + i * 10) + r));
      const bool quote = r % 4 == 3;
      // Replies start at position 2 because the main post holds 1. A quoting reply, r = 3 or 7,
      // quotes the reply just before it, whose name and text were saved at the end of the previous
      // round.
      addPost(id, author, r + 2, reply, created + (r + 1) * 60 * 1000, "", quote ? lastName : "", quote ? lastText : "");
      lastName = name(author);
      lastText = text;
    }
    if (i % 11 == 0) {
      rates_.add({id, "小红", "+2", "好帖"});
      rates_.add({id, "李雷", "+1", ""});
    }
  }

  void write(SiteDb& db) const {
    for (const auto* rows : {&topics_, &posts_, &pollItems_, &rates_}) rows->write(db);
  }

 private:
  // Expects a uid from 1 to 5; the index is not checked.
  static std::string name(std::int64_t uid) { return kDemoNames[static_cast<std::size_t>(uid - 1)]; }

  // The first topics are the ones the site's pages feature.
  static std::string title(int i) {
    // Past the featured titles the common ones repeat every 20 topics, and the number keeps them
    // apart: topic 45 would take entry 5 and end in #46.
    const auto n = static_cast<std::size_t>(i);
    if (n < layout::kFeaturedTopics.size()) return layout::kFeaturedTopics[n];
    return std::string(kTitles[n % kTitles.size()]) + " #" + std::to_string(i + 1);
  }

  void addPost(std::int64_t topicId, std::int64_t uid, std::int64_t position, const json::array& content,
               std::int64_t created, const std::string& location, const std::string& quoteName, const std::string& quoteText) {
    // Post ids count up from 1 across all topics, in the order of the calls. Position 1 is what
    // makes a post the main one.
    posts_.add({++lastPostId_, topicId, uid, name(uid), position, position == 1 ? 1 : 0, json::serialize(content), created,
                location, quoteName, quoteText});
  }

  std::int64_t now_;
  std::int64_t lastPostId_ = 0;
  Dice dice_;
  BulkRows topics_{"topics", {"id", "board_id", "uid", "user_name", "title", "type", "location", "created", "last_reply",
                              "hits", "essence", "top", "poll_type", "type_id"}};
  BulkRows posts_{"posts", {"id", "topic_id", "uid", "user_name", "position", "is_main", "content", "created", "location",
                            "quote_user_name", "quote_content"}};
  BulkRows pollItems_{"poll_items", {"topic_id", "name"}};
  BulkRows rates_{"rates", {"topic_id", "user_name", "score", "reason"}};
};

}  // namespace

// Can run on every start: existing tables are kept and demo data goes only into an empty topics
// table. For the same reason a column added to a statement here does not reach a table that
// already exists.
void SiteTopics::createTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS topics (id INTEGER PRIMARY KEY, board_id INTEGER NOT NULL, uid INTEGER NOT NULL, "
      "user_name TEXT NOT NULL, title TEXT NOT NULL, type TEXT NOT NULL, sort_id TEXT NOT NULL DEFAULT '', "
      "type_id TEXT NOT NULL DEFAULT '', location TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL, "
      "last_reply INTEGER NOT NULL, hits INTEGER NOT NULL DEFAULT 0, essence INTEGER NOT NULL DEFAULT 0, "
      "top INTEGER NOT NULL DEFAULT 0, poll_type INTEGER NOT NULL DEFAULT 0, poll_deadline INTEGER NOT NULL DEFAULT 0, "
      "is_hidden INTEGER NOT NULL DEFAULT 0, is_anonymous INTEGER NOT NULL DEFAULT 0, only_author INTEGER NOT NULL DEFAULT 0)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS posts (id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL, uid INTEGER NOT NULL, "
      "user_name TEXT NOT NULL, position INTEGER NOT NULL, is_main INTEGER NOT NULL DEFAULT 0, content TEXT NOT NULL, "
      "created INTEGER NOT NULL, location TEXT NOT NULL DEFAULT '', quote_user_name TEXT NOT NULL DEFAULT '', "
      "quote_content TEXT NOT NULL DEFAULT '')");
  // Serves both the lookup of a topic's posts and the highest position that a new reply needs.
  db.exec("CREATE INDEX IF NOT EXISTS posts_by_topic ON posts (topic_id, position)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS poll_items (id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL, name TEXT NOT NULL, "
      "votes INTEGER NOT NULL DEFAULT 0)");
  // The key limits a member to one ballot per topic. A ballot does not record the choices; the
  // votes are counted in poll_items.
  db.exec("CREATE TABLE IF NOT EXISTS poll_ballots (topic_id INTEGER NOT NULL, uid INTEGER NOT NULL, PRIMARY KEY (topic_id, uid))");
  db.exec(
      "CREATE TABLE IF NOT EXISTS likes (uid INTEGER NOT NULL, topic_id INTEGER NOT NULL, post_id INTEGER NOT NULL, "
      "PRIMARY KEY (uid, topic_id, post_id))");
  db.exec("CREATE TABLE IF NOT EXISTS favorites (uid INTEGER NOT NULL, topic_id INTEGER NOT NULL, PRIMARY KEY (uid, topic_id))");
  db.exec(
      "CREATE TABLE IF NOT EXISTS rates (id INTEGER PRIMARY KEY, topic_id INTEGER NOT NULL, user_name TEXT NOT NULL, "
      "score TEXT NOT NULL, reason TEXT NOT NULL)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS board_announcements (id INTEGER PRIMARY KEY, board_id INTEGER NOT NULL, title TEXT NOT NULL, "
      "author TEXT NOT NULL, start_date TEXT NOT NULL)");
  // One topic of any kind is enough to skip seeding, so the demo rows never mix with a site
  // already in use.
  if (!db.query("SELECT id FROM topics LIMIT 1").empty()) return;
  // One transaction for the whole seed: the check above only sees whether a topic exists, so a
  // partly written seed would not be completed on the next start.
  db.transaction([](SiteDb& t) {
    const auto now = nowMs();
    DemoSeed seed(now);
    for (int i = 0; i < 200; ++i) seed.addTopic(i);
    seed.write(t);
    // A board's announcement opens the site's announcement of its id, which has its title.
    t.run("INSERT INTO board_announcements (id, board_id, title, author, start_date) VALUES "
          "(4, 2, '欢迎来到茶馆，请遵守版规', '霍尔凡管理员', ?)",
          {std::to_string(now - 86400000)});
    // Members 2 and 3 like topic 1 itself, hence post id 0.
    t.run("INSERT INTO likes (uid, topic_id, post_id) VALUES (2, 1, 0), (3, 1, 0)");
  });
}

std::int64_t SiteTopics::insertTopic(SiteDb& db, const NewTopic& topic, std::int64_t created) {
  std::int64_t id = 0;
  db.transaction([&](SiteDb& t) { id = insertTopicRow(t, topic, created); });
  return id;
}

// Wraps the lookup of the last position, the insert and the update of last_reply in one
// transaction. The result stays empty for an unknown topic.
std::optional<std::int64_t> SiteTopics::insertReply(SiteDb& db, const NewReply& reply, std::int64_t created) {
  std::optional<std::int64_t> id;
  db.transaction([&](SiteDb& t) { id = insertReplyRow(t, reply, created); });
  return id;
}

// Works on a parsed copy, so the stored text keeps its relative paths. Items that are not objects
// pass through unchanged.
json::array SiteTopics::contentForReply(ForumSite& site, const std::string& storedContent) {
  auto content = parseContent(storedContent);
  for (auto& item : content) {
    auto* object = item.if_object();
    if (!object) continue;
    // Pictures, videos, voice clips and links stored by path point at this site.
    const auto type = itemType(*object);
    // Which fields hold an address depends on the type: all three for a picture, infor for video
    // and voice, url for a link. A link's infor is its caption and must stay as written even if it
    // begins with a slash.
    for (const char* key : {"infor", "originalInfo", "url"}) {
      const bool address = type == 1 || ((type == 2 || type == 3) && std::string_view(key) == "infor") ||
                           (type == 4 && std::string_view(key) == "url");
      if (auto* value = object->if_contains(key); value && address) *value = absolute(site, *value);
    }
    if (auto* text = object->if_contains("infor"); type == 0 && text && text->is_string()) {
      *text = withSiteEmoticons(site, std::string(text->get_string()));
    }
  }
  return content;
}

// Runs several queries of its own for each row, so the cost of a list grows with its length. The
// row needs the topics columns read below; board_name is optional and becomes empty when the query
// did not supply it.
json::object SiteTopics::listItem(ForumSite& site, const json::object& row, std::int64_t viewer) {
  auto& db = site.db();
  const auto id = row.at("id").as_int64();
  const auto main = db.query("SELECT content FROM posts WHERE topic_id = ? AND is_main = 1", {id});
  const auto notice = withheldNotice(row, viewer);
  // Subject, picture list and cover are all derived from this value. Replacing it with the notice
  // here keeps stored text and pictures out of all three at once.
  const auto content = main.empty() ? json::array{}
                       : notice    ? json::array{textItem(*notice)}
                                   : parseContent(std::string(main.front().at("content").as_string()));
  const auto images = pictures(site, content);
  json::array imageList;
  for (const auto& image : images) imageList.push_back(json::value(image));
  const auto replies = count(db, "SELECT COUNT(*) AS n FROM posts WHERE topic_id = ? AND is_main = 0", {id});
  const auto panel = supportPanel(db, id, 0, viewer);
  // Refers into panel, which must therefore stay alive until the object below is built.
  const auto& likes = panel.at("extParams").as_object();
  const auto uid = row.at("uid").as_int64();
  // The cover is the first picture at both preview sizes, with its shape.
  std::string cover = images.empty() ? std::string() : images.front(), ratio = "1";
  // Only an address that yields a picture seed gets a preview path and a matching ratio. Other
  // pictures keep their full address and the ratio "1".
  if (const auto seed = images.empty() ? std::nullopt : SitePictures::seedOf(cover)) {
    cover = site.baseUrl() + SitePictures::previewPathOf(*seed);
    ratio = SitePictures::previewRatioOf(*seed);
  }
  return {{"topic_id", id},
          {"board_id", row.at("board_id")},
          {"board_name", row.contains("board_name") ? row.at("board_name") : json::value("")},
          {"title", row.at("title")},
          {"type", row.at("type")},
          {"user_id", authorId(row, viewer)},
          {"user_nick_name", authorName(row, viewer)},
          {"userAvatar", site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(uid))},
          {"last_reply_date", std::to_string(row.at("last_reply").as_int64())},
          {"subject", firstText(content)},
          {"hits", row.at("hits")},
          {"replies", replies},
          {"vote", row.at("type").as_string() == "vote" ? 1 : 0},
          {"hot", replies >= 8 ? 1 : 0},
          {"top", row.at("top")},
          {"essence", row.at("essence")},
          {"pic_path", cover},
          {"ratio", ratio},
          {"imageList", std::move(imageList)},
          {"recommendAdd", likes.at("recommendAdd")},
          {"isHasRecommendAdd", likes.at("isHasRecommendAdd")},
          {"sourceWebUrl", site.baseUrl() + "/forum-site/topic/" + std::to_string(id)},
          {"gender", uid % 2 == 0 ? 1 : 2},
          {"special", ""}};
}

std::optional<json::object> SiteTopics::topicObject(ForumSite& site, std::int64_t topicId, std::int64_t viewer) {
  auto& db = site.db();
  const auto rows = db.query("SELECT * FROM topics WHERE id = ?", {topicId});
  const auto main = db.query("SELECT * FROM posts WHERE topic_id = ? AND is_main = 1", {topicId});
  // Both the topic row and its main post are required, since the object mixes fields from the two.
  if (rows.empty() || main.empty()) return std::nullopt;
  const auto& topic = rows.front();
  const auto uid = topic.at("uid").as_int64();
  json::object object{
      {"topic_id", topicId},
      {"title", topic.at("title")},
      {"type", topic.at("type")},
      {"sortId", topic.at("sort_id")},
      {"user_id", authorId(topic, viewer)},
      {"user_nick_name", authorName(topic, viewer)},
      {"replies", count(db, "SELECT COUNT(*) AS n FROM posts WHERE topic_id = ? AND is_main = 0", {topicId})},
      {"hits", topic.at("hits")},
      {"top", topic.at("top")},
      {"essence", topic.at("essence")},
      {"is_favor", count(db, "SELECT COUNT(*) AS n FROM favorites WHERE topic_id = ? AND uid = ?", {topicId, viewer}) > 0 ? 1 : 0},
      {"icon", site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(uid))},
      {"userTitle", userTitle(db, uid)},
      {"create_date", std::to_string(topic.at("created").as_int64())},
      {"status", 1},
      {"reply_posts_id", main.front().at("id")},
      {"mobileSign", ""},
      {"location", topic.at("location")},
      {"content", withheldNotice(topic, viewer)
                      ? json::array{textItem(*withheldNotice(topic, viewer))}
                      : contentForReply(site, std::string(main.front().at("content").as_string()))},
      {"extraPanel", json::array{supportPanel(db, topicId, 0, viewer),
                                 {{"type", "rate"}, {"title", "评分"},
                                  {"action", site.baseUrl() + "/forum-site/rate/" + std::to_string(topicId)}}}}};
  if (topic.at("type").as_string() == "vote") {
    // Voters and votes differ when a ballot may hold several choices: two members with two choices
    // each make 2 voters but 4 votes.
    const auto voters = count(db, "SELECT COUNT(*) AS n FROM poll_ballots WHERE topic_id = ?", {topicId});
    const auto voted = count(db, "SELECT COUNT(*) AS n FROM poll_ballots WHERE topic_id = ? AND uid = ?", {topicId, viewer});
    // SUM over no rows is NULL, which as_int64 would reject, so it is turned into 0.
    const auto total = count(db, "SELECT IFNULL(SUM(votes), 0) AS n FROM poll_items WHERE topic_id = ?", {topicId});
    json::array items;
    for (const auto& item : db.query("SELECT * FROM poll_items WHERE topic_id = ? ORDER BY id", {topicId})) {
      const auto votes = item.at("votes").as_int64();
      // The percentage is the share of all votes, not of voters, and is rounded down: one vote of
      // three gives 33%, so the shares may add up to less than 100. A poll without votes shows 0%
      // instead of dividing by zero.
      items.push_back({{"name", item.at("name")},
                       {"poll_item_id", item.at("id")},
                       {"total_num", votes},
                       {"percent", std::to_string(total == 0 ? 0 : votes * 100 / total) + "%"}});
    }
    object["poll_info"] = {{"deadline", deadlineText(topic.at("poll_deadline").as_int64())}, {"is_visible", 1}, {"voters", voters},
                           {"type", topic.at("poll_type")}, {"poll_status", voted > 0 ? 1 : 2},
                           {"poll_id", json::array{topicId}}, {"poll_item_list", std::move(items)}};
  }
  SiteTopicPage::decorateTopic(site, object, topicId, viewer);
  const auto rates = db.query("SELECT user_name, score, reason FROM rates WHERE topic_id = ? ORDER BY id", {topicId});
  // A topic without ratings has no rateList at all. The total holds just the number of ratings;
  // scores are texts such as "+2" and are not added up.
  if (!rates.empty()) {
    json::array body;
    for (const auto& rate : rates) body.push_back({{"field1", rate.at("user_name")}, {"field2", rate.at("score")}, {"field3", rate.at("reason")}});
    object["rateList"] = {{"showAllUrl", site.baseUrl() + "/forum-site/rates/" + std::to_string(topicId)},
                          {"head", {{"field1", "参与人数"}, {"field2", "金币"}, {"field3", "理由"}}},
                          {"total", {{"field1", std::to_string(rates.size())}}},
                          {"body", std::move(body)}};
  }
  return object;
}

json::object SiteTopics::replyObject(ForumSite& site, const json::object& post, std::int64_t viewer) {
  auto& db = site.db();
  const auto uid = post.at("uid").as_int64();
  // insertReplyRow leaves the name empty when there is no quote, so the name alone decides. The
  // quoted text cannot, because a quoted post with only pictures has none.
  const auto quoted = !post.at("quote_user_name").as_string().empty();
  // reply_id carries the author's uid, while the id of the post itself is in reply_posts_id.
  // Expects a full posts row, since a missing column makes at() throw.
  return {{"reply_id", uid},
          {"reply_name", post.at("user_name")},
          {"icon", site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(uid))},
          {"userTitle", userTitle(db, uid)},
          {"position", post.at("position")},
          {"reply_posts_id", post.at("id")},
          {"posts_date", std::to_string(post.at("created").as_int64())},
          {"reply_content", contentForReply(site, std::string(post.at("content").as_string()))},
          {"is_quote", quoted ? 1 : 0},
          {"quote_user_name", post.at("quote_user_name")},
          {"quote_content", post.at("quote_content")},
          {"location", post.at("location")},
          {"managePanel", SiteTopicPage::managePanel(site, viewer, post.at("topic_id").as_int64(), post.at("id").as_int64())},
          {"extraPanel", json::array{supportPanel(db, post.at("topic_id").as_int64(), post.at("id").as_int64(), viewer)}}};
}

// Wall-clock milliseconds, the unit that deadlineText and the demo times work in.
std::int64_t SiteTopics::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace forumsite
