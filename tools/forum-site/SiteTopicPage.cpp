/*
 * Fills the site with demo topics and adds the viewer-dependent parts to a topic's JSON. seed()
 * writes the topics, their replies and the activity's details; decorateTopic() later reads those
 * details back and works out the button and the count from the sign-up rows at each call.
 * createTables() has to run before both, since they use its tables. Times are in milliseconds,
 * counted back from now so the demo content looks recent.
 */
#include "SiteTopicPage.h"

#include "SiteLayoutPages.h"
#include "SitePictures.h"
#include "SiteTopics.h"
#include "SiteVoice.h"

namespace forumsite {

namespace json = boost::json;

namespace {

// Content is an array of blocks told apart by `type`: 0 text, 1 picture, 3 voice and 4 link come
// from these helpers, while seed() writes its one video block, type 2, by hand.
json::object text(std::string infor) { return {{"type", 0}, {"infor", std::move(infor)}}; }

json::object picture(const std::string& path) { return {{"type", 1}, {"infor", path}, {"originalInfo", path}}; }

json::object link(std::string infor, std::string url) {
  return {{"type", 4}, {"infor", std::move(infor)}, {"url", std::move(url)}};
}

json::object voice(std::uint32_t seed) { return {{"type", 3}, {"infor", SiteVoice::pathOf(seed)}}; }

NewTopic newTopic(std::int64_t board, std::int64_t uid, std::string name, std::string title,
                  std::string type = "normal") {
  NewTopic topic;
  topic.boardId = board;
  topic.uid = uid;
  topic.userName = std::move(name);
  topic.title = std::move(title);
  topic.type = std::move(type);
  return topic;
}

// The statement must name its result `n` and return a row. COUNT(*) does so even when nothing
// matches, so front() has something to read.
std::int64_t countOf(SiteDb& db, std::string_view sql, const json::array& values) {
  return db.query(sql, values).front().at("n").as_int64();
}

// Returns the new post's id, which a later reply can pass as quotePostId, or 0 when insertReply
// gives none.
std::int64_t reply(ForumSite& site, std::int64_t topicId, std::int64_t uid, const char* name, json::array content,
                   std::int64_t at, std::int64_t quotePostId = 0) {
  NewReply post;
  post.topicId = topicId;
  post.uid = uid;
  post.quotePostId = quotePostId;
  post.userName = name;
  post.content = std::move(content);
  return SiteTopics::insertReply(site.db(), post, at).value_or(0);
}

}  // namespace

void SiteTopicPage::createTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS activities (topic_id INTEGER PRIMARY KEY, summary TEXT NOT NULL, "
      "list_title TEXT NOT NULL, list_summary TEXT NOT NULL)");
  // The two-column key allows one sign-up per member and topic, so counting rows counts members.
  db.exec(
      "CREATE TABLE IF NOT EXISTS activity_signups (topic_id INTEGER NOT NULL, uid INTEGER NOT NULL, PRIMARY KEY "
      "(topic_id, uid))");
}

std::string SiteTopicPage::widePicturePath(std::uint32_t seed) {
  return std::string(kWidePicturePath) + std::to_string(seed) + ".png";
}

// When several topics share the title, the lowest id wins.
std::int64_t SiteTopicPage::topicIdOf(ForumSite& site, const std::string& title) {
  const auto rows = site.db().query("SELECT id FROM topics WHERE title = ? ORDER BY id LIMIT 1", {title});
  return rows.empty() ? 0 : rows.front().at("id").as_int64();
}

void SiteTopicPage::seed(ForumSite& site) {
  auto& db = site.db();
  // The picture topic marks the whole set as seeded, so a second call adds nothing. A topic newly
  // added below will therefore not appear in a database that already holds this one.
  if (topicIdOf(site, kPictureTopic) != 0) return;
  const auto now = SiteTopics::nowMs();

  auto pictures = newTopic(2, 2, "小明", kPictureTopic);
  pictures.content = {text("先看两张图：一张窄的，一张比屏幕还宽的[微笑]"),
                      picture(SitePictures::pathOf(7)),
                      picture(widePicturePath(8)),
                      {{"type", 2}, {"infor", "/forum-site/video/1"}},
                      text("相关的帖子在这里："),
                      link(layout::kFeaturedTopics[2], "/forum.php?mod=viewthread&tid=3"),
                      link(layout::kFeaturedTopics[3], "/thread-4-1-1.html"),
                      link("外部链接", "https://example.org/news?id=1"),
                      text("欢迎讨论。")};
  pictures.location = "上海市徐汇区";
  const auto pictureId = SiteTopics::insertTopic(db, pictures, now - 3 * 3600 * 1000);
  // The id is kept because the next reply quotes this one. The three replies are dated two hours,
  // one hour and ten minutes ago, all after the topic itself.
  const auto first = reply(site, pictureId, 3, "小红", {text("第一张好看"), voice(1)}, now - 2 * 3600 * 1000);
  reply(site, pictureId, 4, "阿强", {text("同意楼上[强]")}, now - 3600 * 1000, first);
  reply(site, pictureId, 5, "李雷", {voice(2), text("我也说两句")}, now - 600 * 1000);
  // One statement adds two ratings to the same topic, so the id is bound twice.
  db.run(
      "INSERT INTO rates (topic_id, user_name, score, reason) VALUES (?, '小红', '+2', '好帖'), (?, '阿强', '+1', '')",
      {pictureId, pictureId});

  auto activity = newTopic(2, 1, "霍尔凡管理员", kActivityTopic, "activity");
  activity.content = {text("周六早上八点在西湖边集合，一起骑行。")};
  const auto activityId = SiteTopics::insertTopic(db, activity, now - 5 * 3600 * 1000);
  // The "activity" type alone is not enough: decorateTopic() adds its block only when this row
  // exists too.
  db.run("INSERT INTO activities (topic_id, summary, list_title, list_summary) VALUES (?, ?, ?, ?)",
         {activityId, "骑行 30 公里，中途休息两次，自备头盔。", "已报名的会员", "已有会员报名，名额 20 人"});

  auto voiceTopic = newTopic(3, 3, "小红", kVoiceTopic);
  voiceTopic.content = {text("录了一段声音："), voice(3)};
  const auto voiceId = SiteTopics::insertTopic(db, voiceTopic, now - 7 * 3600 * 1000);
  reply(site, voiceId, 2, "小明", {voice(4)}, now - 6 * 3600 * 1000);
}

std::int64_t SiteTopicPage::seedLongTopic(ForumSite& site, int replies) {
  auto& db = site.db();
  const auto now = SiteTopics::nowMs();
  auto topic = newTopic(2, 2, "小明", "长帖：" + std::to_string(replies) + " 条回复");
  topic.content = {text("这个帖子有很多回复，带图片。"), picture(SitePictures::pathOf(11))};
  // The topic is dated one minute back per reply, which leaves room for them all before now. The
  // LL suffix makes the product 64-bit, as an int would overflow from 35792 replies on.
  const auto id = SiteTopics::insertTopic(db, topic, now - replies * 60000LL);
  // All replies go in within one transaction, written straight to the posts table instead of
  // through reply().
  db.transaction([&](SiteDb& t) {
    for (int i = 0; i < replies; ++i) {
      json::array content{text("第 " + std::to_string(i + 1) + " 条回复[微笑]")};
      // Replies 1, 6, 11 and so on carry a picture, with seeds 100, 105, 110.
      if (i % 5 == 0) content.push_back(picture(SitePictures::pathOf(static_cast<std::uint32_t>(100 + i))));
      // Positions start at 2 and times rise by a minute: of three replies the first is dated three
      // minutes ago, like the topic, and the last one minute ago.
      t.run("INSERT INTO posts (topic_id, uid, user_name, position, content, created) VALUES (?, ?, '小红', ?, ?, ?)",
            {id, 3, i + 2, json::serialize(content), now - (replies - i) * 60000LL});
    }
  });
  return id;
}

// Anyone but the admin gets an empty array. The ids travel in the address, for instance
// "?tid=5&pid=0", where decorateTopic() passes post 0 to mean the topic rather than a reply.
json::array SiteTopicPage::managePanel(ForumSite& site, std::int64_t viewer, std::int64_t topicId,
                                       std::int64_t postId) {
  if (viewer != kAdminUid) return {};
  const auto base = site.baseUrl() + "/forum-site/manage/";
  const auto ids = "?tid=" + std::to_string(topicId) + "&pid=" + std::to_string(postId);
  return {{{"title", "删除"}, {"action", base + "delete" + ids}}, {{"title", "置顶"}, {"action", base + "top" + ids}}};
}

void SiteTopicPage::decorateTopic(ForumSite& site, json::object& topic, std::int64_t topicId, std::int64_t viewer) {
  auto& db = site.db();
  // Set ahead of the early returns, so a topic of any type has the key, even if the array is
  // empty.
  topic["managePanel"] = managePanel(site, viewer, topicId, 0);
  // `type` must already be in the object, because at() throws on a missing key.
  if (topic.at("type") != "activity") return;
  const auto rows = db.query("SELECT * FROM activities WHERE topic_id = ?", {topicId});
  if (rows.empty()) return;
  const auto& row = rows.front();
  // The button follows the viewer: log in, apply, or cancel what was applied.
  json::object action{{"type", "login"}, {"title", "登录后报名"}};
  // A viewer of 0 or less counts as not logged in and keeps the login button, with no sign-up
  // lookup.
  if (viewer > 0) {
    const bool applied =
        countOf(db, "SELECT COUNT(*) AS n FROM activity_signups WHERE topic_id = ? AND uid = ?", {topicId, viewer}) > 0;
    action = applied ? json::object{{"type", "cancel"}, {"title", "取消报名"}}
                     : json::object{{"type", "apply"}, {"title", "我要报名"}};
  }
  // Counts everyone's sign-ups, whoever is viewing, so the number follows the table and needs no
  // counter kept in step.
  const auto signedUp = countOf(db, "SELECT COUNT(*) AS n FROM activity_signups WHERE topic_id = ?", {topicId});
  topic["activityInfo"] = {
      {"image", ""},
      {"summary", row.at("summary")},
      {"action", std::move(action)},
      {"applyListVerified",
       {{"title", row.at("list_title")}, {"subSummary", "已报名 " + std::to_string(signedUp) + " 人"}}}};
}

}  // namespace forumsite
