/*
 * Stores private messages together with the heartbeat rows that announce them, and fills in demo
 * chats and notices. The send functions all end in deliver, which in one transaction finds the
 * conversation, inserts the message and replaces the receiver's heartbeat rows for that sender.
 * seedChat inserts its history directly, so it announces nothing. registerDriver offers sending
 * and seeding as routes, which lets a test act as the other member over HTTP.
 */
#include "SiteMessages.h"

#include <algorithm>
#include <chrono>

#include "SiteAccounts.h"
#include "SitePictures.h"
#include "SiteReplies.h"
#include "SiteVoice.h"

namespace forumsite {

namespace {

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Writes one row per unexpired session of the receiver, and none when there is no such session.
// Dropping the sender's earlier rows first leaves just the newest message: with two open sessions,
// a second message still leaves two rows, not four.
void raiseHeartbeatRows(SiteDb& db, std::int64_t receiver, std::int64_t sender, std::int64_t plid, std::int64_t mid,
                        std::int64_t time) {
  SiteMessages::dropHeartbeatRows(db, receiver, sender);
  db.run(
      "INSERT INTO heart_pm (access_token, from_uid, plid, pmid, time) SELECT token, ?, ?, ?, ? FROM sessions "
      "WHERE uid = ? AND expired = 0",
      {sender, plid, mid, time, receiver});
}

}  // namespace

// Heartbeat rows carry a token and no receiver uid, so the receiver's rows are found through the
// sessions table. Sessions already expired are included as long as their row exists.
void SiteMessages::dropHeartbeatRows(SiteDb& db, std::int64_t receiver, std::int64_t sender) {
  db.run("DELETE FROM heart_pm WHERE from_uid = ? AND access_token IN (SELECT token FROM sessions WHERE uid = ?)",
         {sender, receiver});
}

std::int64_t SiteMessages::conversationId(SiteDb& db, std::int64_t a, std::int64_t b) {
  // Ordering the pair gives both directions one conversation: (5, 2) and (2, 5) both become low 2,
  // high 5.
  const auto low = std::min(a, b), high = std::max(a, b);
  db.run("INSERT OR IGNORE INTO pm_conversations (uid_low, uid_high) VALUES (?, ?)", {low, high});
  // The id is read back because run() would return the id of some earlier insert when this one was
  // ignored.
  return db.query("SELECT plid FROM pm_conversations WHERE uid_low = ? AND uid_high = ?", {low, high})
      .front()
      .at("plid")
      .as_int64();
}

Delivered SiteMessages::deliver(SiteDb& db, std::int64_t from, std::int64_t to, const std::string& type,
                                const std::string& content) {
  Delivered delivered;
  // The transaction holds the database lock, so no other thread can insert between reading the
  // latest time and using it. The calls inside lock again, which the recursive mutex allows.
  db.transaction([&](SiteDb& t) {
    delivered.plid = conversationId(t, from, to);
    // Times strictly increase, so a client's "after this time" never skips a message.
    const auto latest = t.query("SELECT max(time) AS t FROM pm_messages").front().at("t");
    // The maximum covers all conversations. If the latest time is 5000 and the clock also says
    // 5000, the message gets 5001; on an empty table max() is NULL and the clock decides.
    delivered.time = std::max(nowMilliseconds(), latest.is_int64() ? latest.as_int64() + 1 : 0);
    delivered.mid = t.run("INSERT INTO pm_messages (plid, sender, receiver, type, content, time) VALUES (?, ?, ?, ?, ?, ?)",
                          {delivered.plid, from, to, type, content, delivered.time});
    raiseHeartbeatRows(t, to, from, delivered.plid, delivered.mid, delivered.time);
  });
  return delivered;
}

Delivered SiteMessages::sendText(SiteDb& db, std::int64_t from, std::int64_t to, const std::string& text) {
  return deliver(db, from, to, "text", text);
}

Delivered SiteMessages::sendPicture(ForumSite& site, std::int64_t from, std::int64_t to, std::uint32_t seed) {
  return deliver(site.db(), from, to, "image", site.baseUrl() + SitePictures::pathOf(seed));
}

Delivered SiteMessages::sendVoice(ForumSite& site, std::int64_t from, std::int64_t to, std::uint32_t seed) {
  return deliver(site.db(), from, to, "audio", site.baseUrl() + SiteVoice::pathOf(seed));
}

// Deleting first keeps a single row. With neither period given the row holds NULL, which
// heartPeriods reports as nothing; with one given, the JSON has just that key.
void SiteMessages::setHeartPeriods(SiteDb& db, std::optional<std::string> heartPeriod,
                                   std::optional<std::string> pmPeriod) {
  db.run("DELETE FROM heart_settings");
  boost::json::object periods;
  if (heartPeriod) periods["heartPeriod"] = *heartPeriod;
  if (pmPeriod) periods["pmPeriod"] = *pmPeriod;
  const bool none = !heartPeriod && !pmPeriod;
  db.run("INSERT INTO heart_settings (extern_info) VALUES (?)",
         {none ? boost::json::value(nullptr) : boost::json::value(boost::json::serialize(periods))});
}

std::optional<boost::json::object> SiteMessages::heartPeriods(SiteDb& db) {
  const auto rows = db.query("SELECT extern_info FROM heart_settings");
  // No row means setHeartPeriods was never called, which differs from a row holding NULL: here the
  // defaults apply.
  if (rows.empty()) return boost::json::object{{"heartPeriod", "60000"}, {"pmPeriod", "10000"}};
  const auto& info = rows.front().at("extern_info");
  if (!info.is_string()) return std::nullopt;
  return boost::json::parse(info.as_string()).as_object();
}

void SiteMessages::seedNotices(SiteDb& db, std::int64_t uid, int perKind) {
  const char* const writers[] = {"小红", "阿强", "李雷"};
  for (int i = 0; i < perKind; ++i) {
    // The uid and the writer's name use the same i % 3, so they stay paired: i = 4 gives uid 4 and
    // "阿强". Times start from a constant instead of the clock, so every run produces the same
    // notices.
    const std::int64_t from = 3 + i % 3;
    const std::string n = std::to_string(i + 1);
    const std::string when = std::to_string(1710000000000 + i * 60000LL);
    const std::string avatar = "/avatar/" + std::to_string(from) + ".png";
    const boost::json::object post{{"board_id", 1}, {"board_name", "灌水乐园"}, {"topic_id", 1 + i % 5},
                                   {"topic_subject", "新人报到，请多关照"},
                                   {"topic_content", "大家好，我是小明，第" + n + "次发帖"},
                                   {"reply_content", "欢迎欢迎！[微笑] 第" + n + "条回复"}, {"reply_nick_name", writers[i % 3]},
                                   {"user_id", from}, {"reply_remind_id", 100 + i}, {"icon", avatar}, {"is_read", 0},
                                   {"replied_date", when}, {"reply_url", ""}, {"topic_url", ""}};
    // The mention is a copy of the reply notice with another text, so both share the topic, the
    // time and reply_remind_id.
    auto at = post;
    at["reply_content"] = "@小明 第" + n + "次提到你";
    const auto page = [from](const char* action) {
      return "/forum-site/friend/" + std::string(action) + "?uid=" + std::to_string(from);
    };
    const boost::json::object invite{
        {"dateline", when}, {"type", "friend"}, {"note", std::string(writers[i % 3]) + " 请求加您为好友"},
        {"fromId", from}, {"fromIdType", "uid"}, {"author", writers[i % 3]}, {"authorId", from}, {"authorAvatar", avatar},
        {"actions", {{{"redirect", page("accept")}, {"title", "同意"}, {"type", "accept"}},
                     {{"redirect", page("ignore")}, {"title", "忽略"}, {"type", "ignore"}}}}};
    db.run("INSERT INTO notices (uid, kind, data) VALUES (?, 'post', ?)", {uid, boost::json::serialize(post)});
    db.run("INSERT INTO notices (uid, kind, data) VALUES (?, 'at', ?)", {uid, boost::json::serialize(at)});
    db.run("INSERT INTO notices (uid, kind, data) VALUES (?, 'friend', ?)", {uid, boost::json::serialize(invite)});
  }
}

// Members are looked up by name before being created, so a repeated call adds messages to the same
// conversations. Each message goes through sendText and therefore raises heartbeat rows.
void SiteMessages::seedConversations(SiteDb& db, std::int64_t uid, int count) {
  const char* const lines[] = {"周末一起去爬山吗？", "资料我发你邮箱了", "好的，明天见", "[微笑] 收到", "那家店真不错"};
  for (int i = 1; i <= count; ++i) {
    const std::string name = "会员" + std::to_string(i);
    auto other = SiteAccounts::uidOfName(db, name);
    if (!other) other = SiteAccounts::createAccount(db, {name, "123456", "", "", i % 3});
    // Skips a member that could not be created, and the uid itself when it is one of these
    // members.
    if (other && *other != uid) sendText(db, *other, uid, lines[i % 5]);
  }
}

void SiteMessages::seedChat(ForumSite& site, std::int64_t a, std::int64_t b, int count) {
  const char* const lines[] = {"早上好[微笑]", "今天下班一起吃饭吗？", "好啊[大笑]，去哪家？", "老地方吧[偷笑]",
                               "我可能要晚点到，路上有点堵", "没事，我先点菜[可爱]",
                               "上次那张照片拍得真好，能再发一张吗？", "收到[鼓掌]"};
  SiteDb& db = site.db();
  db.transaction([&](SiteDb& t) {
    const auto plid = conversationId(t, a, b);
    // Every ninth message follows a pause long enough to show its time.
    const auto step = [](int i) -> std::int64_t { return i % 9 == 0 ? 300000 : 45000; };
    std::int64_t time = nowMilliseconds() - 60000;
    // Winds the clock back by the sum of all steps, and the next loop adds them again, so the last
    // message lands one minute before now. For 10 messages that is 2 × 300000 + 8 × 45000 = 960000
    // ms, or 16 minutes.
    for (int i = 0; i < count; ++i) time -= step(i);
    for (int i = 0; i < count; ++i) {
      time += step(i);
      // Makes uneven turns rather than strict alternation: the first eight messages come from a,
      // a, b, b, a, b, a, a.
      const bool fromA = (i / 2 + i / 5) % 2 == 0;
      std::string type = "text", content = lines[i % 8];
      // Pictures fall on 3, 10, 17 and so on, voice on 5, 16, 27. Where both match, as at 38, the
      // picture wins.
      if (i % 7 == 3) {
        type = "image";
        content = site.baseUrl() + SitePictures::pathOf(static_cast<std::uint32_t>(i));
      } else if (i % 11 == 5) {
        type = "audio";
        content = site.baseUrl() + SiteVoice::pathOf(static_cast<std::uint32_t>(i % 4));
      }
      // Stored as already read, unlike a delivered message, whose insert leaves the unread column
      // to its default.
      t.run("INSERT INTO pm_messages (plid, sender, receiver, type, content, time, unread) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {plid, fromA ? a : b, fromA ? b : a, type, content, time});
    }
  });
}

// The handlers keep a reference to `site`, so it must outlive its routes, but copy `number`, which
// is a local. A missing number counts as 0, so a seeding request without a count adds nothing.
void SiteMessages::registerDriver(ForumSite& site) {
  const auto number = [](const RecordedRequest& request, std::string_view name) {
    return SiteReplies::integerField(request, name, 0);
  };
  site.route("/forum-site/driver/pm", [&site, number](const RecordedRequest& r) {
    const auto from = number(r, "from"), to = number(r, "to");
    const auto type = SiteReplies::fieldOr(r, "type", "text");
    const auto seed = static_cast<std::uint32_t>(number(r, "seed"));
    Delivered sent;
    if (type == "image") {
      sent = sendPicture(site, from, to, seed);
    } else if (type == "audio") {
      sent = sendVoice(site, from, to, seed);
    } else {
      // Any other type is stored under its own name with the content as sent, so a request can
      // deliver types that have no send function here.
      sent = deliver(site.db(), from, to, type, SiteReplies::fieldOr(r, "content"));
    }
    return SiteReplies::success({{"body", {{"pmid", sent.mid}}}});
  });
  site.route("/forum-site/driver/conversations", [&site, number](const RecordedRequest& r) {
    seedConversations(site.db(), number(r, "uid"), static_cast<int>(number(r, "count")));
    return SiteReplies::success({});
  });
  site.route("/forum-site/driver/chat", [&site, number](const RecordedRequest& r) {
    seedChat(site, number(r, "uid"), number(r, "with"), static_cast<int>(number(r, "count")));
    return SiteReplies::success({});
  });
  site.route("/forum-site/driver/notices", [&site, number](const RecordedRequest& r) {
    seedNotices(site.db(), number(r, "uid"), static_cast<int>(number(r, "count")));
    return SiteReplies::success({});
  });
}

void SiteMessages::deleteMember(SiteDb& db, std::int64_t uid) {
  // Sessions go first: these are two separate statements, and this order never leaves a session
  // whose account is already gone. The member's messages and notices stay.
  db.run("DELETE FROM sessions WHERE uid = ?", {uid});
  db.run("DELETE FROM accounts WHERE uid = ?", {uid});
}

}  // namespace forumsite
