// Private messages between members, the conversation list and notices.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteMessages.h"
#include "SiteReplies.h"

#include <algorithm>

namespace forumsite {
namespace {

using R = SiteReplies;
using A = SiteAccounts;

// Messages per page when conversationPage reads backwards; reading forward from a start time has
// no limit.
constexpr std::int64_t kPageSize = 20;

void seedNotices(SiteDb& db) {
  const char* const notices[] = {
      R"({"uid":2,"kind":"post","data":{"board_id":1,"board_name":"灌水乐园","topic_id":1,"topic_subject":"新人报到，请多关照","topic_content":"大家好，我是小明","reply_content":"欢迎欢迎！","reply_nick_name":"小红","user_id":3,"reply_remind_id":11,"icon":"/avatar/3.png","is_read":0,"replied_date":"1700000000000","reply_url":"","topic_url":""}})",
      R"({"uid":2,"kind":"at","data":{"board_id":2,"board_name":"摄影天地","topic_id":2,"topic_subject":"周末去拍照吗","topic_content":"@小明 一起去颐和园","reply_content":"@小明 记得带三脚架","reply_nick_name":"阿强","user_id":4,"reply_remind_id":12,"icon":"/avatar/4.png","is_read":0,"replied_date":"1700000100000","reply_url":"","topic_url":""}})",
      R"({"uid":2,"kind":"friend","data":{"dateline":"1700000200000","type":"friend","note":"李雷 请求加您为好友","fromId":5,"fromIdType":"uid","author":"李雷","authorId":5,"authorAvatar":"/avatar/5.png","actions":[{"redirect":"/forum-site/friend/accept?uid=5","title":"同意","type":"accept"},{"redirect":"/forum-site/friend/ignore?uid=5","title":"忽略","type":"ignore"}]}})"};
  for (const char* text : notices) {
    // Each text wraps the notice in its owner and kind. Those two go into columns of their own, by
    // which notices filters, and only the inner data is stored as JSON.
    const auto notice = boost::json::parse(text).as_object();
    db.run("INSERT INTO notices (uid, kind, data) VALUES (?, ?, ?)",
           {notice.at("uid"), notice.at("kind"), boost::json::serialize(notice.at("data"))});
  }
}

// Addresses in a notice that name the site's own pages become absolute.
void absoluteNoticeAddresses(boost::json::value& data, const std::string& base) {
  auto* object = data.if_object();
  if (!object) return;
  for (const char* key : {"icon", "authorAvatar"}) {
    // Only text that starts with "/" gets the base put before it, so full addresses and empty ones
    // pass unchanged. The stored notice keeps its short form, and a change of the site's address
    // needs no update of the table.
    if (auto* value = object->if_contains(key); value && value->is_string() && value->as_string().starts_with("/")) {
      *value = base + std::string(value->as_string());
    }
  }
  if (auto* actions = object->if_contains("actions"); actions && actions->is_array()) {
    for (auto& action : actions->as_array()) {
      auto* redirect = action.is_object() ? action.as_object().if_contains("redirect") : nullptr;
      if (redirect && redirect->is_string() && redirect->as_string().starts_with("/")) {
        *redirect = base + std::string(redirect->as_string());
      }
    }
  }
}

// A reply notice quotes the topic it opens, and names that topic's board, as they are now: the seeded notices
// were written before the demo's topics, and a topic may be edited or moved since.
void withTopicAsItIs(SiteDb& db, boost::json::value& data) {
  auto* object = data.if_object();
  const auto* topic = object ? object->if_contains("topic_id") : nullptr;
  // Friend requests carry no topic_id and are left as they are.
  if (!topic) return;
  // A post's content is a JSON array; the text quoted is that of the first element of the topic's
  // main post.
  const auto rows = db.query(
      "SELECT t.title, t.board_id, b.name, json_extract(p.content, '$[0].infor') AS text FROM topics t "
      "JOIN boards b ON b.id = t.board_id JOIN posts p ON p.topic_id = t.id AND p.is_main = 1 WHERE t.id = ?",
      {*topic});
  // When the topic, its board or its main post is gone, the notice keeps the text it was stored
  // with.
  if (rows.empty()) return;
  (*object)["topic_subject"] = rows.front().at("title");
  (*object)["topic_content"] = rows.front().at("text");
  (*object)["board_id"] = rows.front().at("board_id");
  (*object)["board_name"] = rows.front().at("name");
}

// A friend request's action pages name their notice, so answering one answers that request only.
void numberFriendActions(boost::json::value& data, const boost::json::value& noticeId) {
  auto* object = data.if_object();
  auto* actions = object ? object->if_contains("actions") : nullptr;
  if (!actions || !actions->is_array()) return;
  for (auto& action : actions->as_array()) {
    auto* redirect = action.is_object() ? action.as_object().if_contains("redirect") : nullptr;
    if (redirect && redirect->is_string()) {
      // The parameter joins an existing query with "&" and starts one with "?" otherwise: in
      // notice 3, "/forum-site/friend/accept?uid=5" becomes
      // "/forum-site/friend/accept?uid=5&notice=3". This is done on the copy being sent, so the
      // number is not added again at the next reading.
      const std::string address(redirect->as_string());
      *redirect = address + (address.find('?') == std::string::npos ? "?" : "&") +
                  "notice=" + std::to_string(noticeId.to_number<std::int64_t>());
    }
  }
}

// An answered request keeps no actions, and its note says how it was answered.
void answerFriendRequest(SiteDb& db, const RecordedRequest& request, bool accept) {
  const auto params = queryParams(request.query);
  const auto notice = params.find("notice");
  if (notice == params.end()) return;
  // Text that is not a number gives 0, which matches no notice because the ids start at 1.
  const auto id = std::atoll(notice->second.c_str());
  const auto rows = db.query("SELECT data FROM notices WHERE id = ? AND kind = 'friend'", {id});
  if (rows.empty()) return;
  auto data = boost::json::parse(rows.front().at("data").as_string());
  auto* object = data.if_object();
  // Missing actions mean the request was answered before, so the first answer stands: opening the
  // ignore page after accepting changes nothing.
  if (!object || !object->contains("actions")) return;
  object->erase("actions");
  const auto* author = object->if_contains("author");
  const std::string name = author && author->is_string() ? std::string(author->as_string()) : "";
  (*object)["note"] = std::string(accept ? "已同意 " : "已忽略 ") + name + " 的好友请求";
  db.run("UPDATE notices SET data = ? WHERE id = ?", {boost::json::serialize(data), id});
}

void createMessageTables(SiteDb& db) {
  // A pair of members shares one conversation whichever of them writes first, because the smaller
  // uid goes into uid_low and the larger into uid_high. Lookups have to sort the two the same way.
  db.exec(
      "CREATE TABLE IF NOT EXISTS pm_conversations (plid INTEGER PRIMARY KEY AUTOINCREMENT, uid_low INTEGER NOT NULL, "
      "uid_high INTEGER NOT NULL, UNIQUE (uid_low, uid_high))");
  // Each message is one row for both members, with a hidden flag for each side, so one can delete
  // it while the other still sees it.
  db.exec(
      "CREATE TABLE IF NOT EXISTS pm_messages (mid INTEGER PRIMARY KEY AUTOINCREMENT, plid INTEGER NOT NULL, "
      "sender INTEGER NOT NULL, receiver INTEGER NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL, "
      "time INTEGER NOT NULL, unread INTEGER NOT NULL DEFAULT 1, hidden_sender INTEGER NOT NULL DEFAULT 0, "
      "hidden_receiver INTEGER NOT NULL DEFAULT 0)");
  db.exec(
      "CREATE TABLE IF NOT EXISTS notices (id INTEGER PRIMARY KEY AUTOINCREMENT, uid INTEGER NOT NULL, kind TEXT NOT NULL, "
      "data TEXT NOT NULL, unread INTEGER NOT NULL DEFAULT 1)");
  // Notices are seeded only into an empty table, so answered requests and read marks survive a
  // restart on the same database.
  if (db.query("SELECT 1 FROM notices LIMIT 1").empty()) seedNotices(db);
}

// Messages the member has not hidden, in the conversation with `other`.
const char* const kVisible =
    "((sender = ?1 AND receiver = ?2 AND hidden_sender = 0) OR (sender = ?2 AND receiver = ?1 AND hidden_receiver = 0))";

// The key names are parameters because the replies name the same three values differently. An
// unknown account still yields its uid, with an empty name and avatar.
boost::json::value userOf(SiteDb& db, std::int64_t uid, std::string_view uidKey, std::string_view nameKey,
                          std::string_view avatarKey) {
  const auto account = A::account(db, uid);
  return boost::json::object{{uidKey, uid},
                             {nameKey, account ? account->at("username") : boost::json::value("")},
                             {avatarKey, account ? account->at("avatar") : boost::json::value("")}};
}

boost::json::value sessionList(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    boost::json::array list;
    // The member may be on either side of the pair, and the CASE picks the other one.
    const auto conversations = db.query(
        "SELECT plid, CASE WHEN uid_low = ?1 THEN uid_high ELSE uid_low END AS other FROM pm_conversations "
        "WHERE uid_low = ?1 OR uid_high = ?1",
        {uid});
    for (const auto& conversation : conversations) {
      const auto other = conversation.at("other").as_int64();
      // kVisible uses numbered parameters: ?1 has to be the member who is reading and ?2 the
      // other. Swapped, it would apply the other member's hidden flags. The mid breaks ties
      // between messages with the same time.
      const auto last = db.query(std::string("SELECT * FROM pm_messages WHERE ") + kVisible +
                                     " ORDER BY time DESC, mid DESC LIMIT 1",
                                 {uid, other});
      // A conversation whose messages the member has all hidden is left out, though its row
      // remains; a new message brings it back.
      if (last.empty()) continue;
      const auto& message = last.front();
      auto entry = userOf(db, other, "toUserId", "toUserName", "toUserAvatar").as_object();
      const auto lastUser = A::account(db, message.at("sender").as_int64());
      entry["toUserIsBlack"] =
          db.query("SELECT 1 FROM blacklist WHERE uid = ? AND target = ?", {uid, other}).empty() ? 0 : 1;
      entry["plid"] = conversation.at("plid");
      entry["pmid"] = message.at("mid");
      entry["lastUserId"] = message.at("sender");
      entry["lastUserName"] = lastUser ? lastUser->at("username") : boost::json::value("");
      entry["lastSummary"] = message.at("type") == "text" ? message.at("content") : boost::json::value("[图片]");
      entry["lastDateline"] = std::to_string(message.at("time").as_int64());
      // Only messages from the other member count as new. Those the member sent may still be
      // unread on the other side.
      entry["isNew"] = db.query("SELECT 1 FROM pm_messages WHERE sender = ? AND receiver = ? AND unread = 1",
                                {other, uid})
                               .empty()
                           ? 0
                           : 1;
      list.push_back(std::move(entry));
    }
    // The times are compared as text, newest first, which agrees with their numeric order as long
    // as they have the same number of digits. Equal times keep the order of the query.
    std::stable_sort(list.begin(), list.end(), [](const boost::json::value& a, const boost::json::value& b) {
      return a.at("lastDateline").as_string() > b.at("lastDateline").as_string();
    });
    return R::success({{"body", {{"list", std::move(list)}}}, {"has_next", 0}});
  });
}

// Reads one conversation in one of two ways: everything newer than startTime, or a page of the
// latest messages before stopTime. Both return the messages oldest first, and both mark the
// conversation as read.
boost::json::value conversationPage(SiteDb& db, std::int64_t uid, const boost::json::value& info) {
  // Accepts a number or digits sent as text. A missing key or a value of another kind gives 0,
  // which for the two times means "not set".
  const auto number = [&info](std::string_view key) -> std::int64_t {
    const auto* value = info.is_object() ? info.as_object().if_contains(key) : nullptr;
    if (!value) return 0;
    if (value->is_int64()) return value->as_int64();
    if (value->is_string()) return std::atoll(value->as_string().c_str());
    return 0;
  };
  const auto other = number("fromUid");
  const auto startTime = number("startTime"), stopTime = number("stopTime");
  std::vector<boost::json::object> rows;
  bool hasPrev = false;
  // A start time takes precedence over a stop time. hasPrev stays 0 on this path.
  if (startTime > 0) {
    rows = db.query(std::string("SELECT * FROM pm_messages WHERE ") + kVisible + " AND time > ?3 ORDER BY time, mid",
                    {uid, other, startTime});
  } else {
    // Without a stop time the limit is the largest possible value, so the page holds the newest
    // messages.
    const auto before = stopTime > 0 ? stopTime : INT64_MAX;
    // One row more than a page is fetched, 21 for a page of 20, only to learn whether older
    // messages exist.
    rows = db.query(std::string("SELECT * FROM pm_messages WHERE ") + kVisible +
                        " AND time < ?3 ORDER BY time DESC, mid DESC LIMIT ?4",
                    {uid, other, before, kPageSize + 1});
    hasPrev = static_cast<std::int64_t>(rows.size()) > kPageSize;
    // The rows are still newest first here, so the last one is the oldest and the surplus.
    // Dropping it after the reversal would lose the newest message instead.
    if (hasPrev) rows.pop_back();
    std::reverse(rows.begin(), rows.end());
  }
  boost::json::array messages;
  for (const auto& row : rows) {
    messages.push_back(boost::json::object{{"sender", row.at("sender")}, {"mid", row.at("mid")},
                                           {"content", row.at("content")}, {"type", row.at("type")},
                                           {"time", std::to_string(row.at("time").as_int64())}});
  }
  // Clears all unread messages from the other member, not just those on this page, so even loading
  // an old page marks the conversation as read.
  db.run("UPDATE pm_messages SET unread = 0 WHERE sender = ? AND receiver = ?", {other, uid});
  SiteMessages::dropHeartbeatRows(db, uid, other);
  auto entry = userOf(db, other, "fromUid", "name", "avatar").as_object();
  // Sorted as in the table: members 5 and 2 are looked up as 2 and 5.
  const auto plid = db.query("SELECT plid FROM pm_conversations WHERE uid_low = ? AND uid_high = ?",
                             {std::min(uid, other), std::max(uid, other)});
  // Two members who have no conversation yet get plid 0 and an empty list, not a failure.
  entry["plid"] = plid.empty() ? boost::json::value(0) : plid.front().at("plid");
  entry["hasPrev"] = hasPrev ? 1 : 0;
  entry["msgList"] = std::move(messages);
  return entry;
}

boost::json::value pmList(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto json = R::jsonField(request, "pmlist");
    const boost::json::value* infos = nullptr;
    if (json && json->is_object()) {
      const auto* body = json->as_object().if_contains("body");
      if (body && body->is_object()) infos = body->as_object().if_contains("pmInfos");
    }
    // The expected shape is an object with body.pmInfos as an array. A break at any level leaves
    // the pointer null and ends in this one failure.
    if (!infos || !infos->is_array()) return R::failure("参数错误");
    boost::json::array list;
    // The reply has one entry for each requested conversation, in the order asked.
    for (const auto& info : infos->as_array()) list.push_back(conversationPage(db, uid, info));
    return R::success(
        {{"body", {{"userInfo", userOf(db, uid, "uid", "name", "avatar")}, {"pmList", std::move(list)}}}});
  });
}

// Lets a field be sent as text or as a whole number, so 5 and "5" give the same result. Missing
// and other values give an empty string, which atoll turns into 0 for ids.
std::string textOfField(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (!value) return {};
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_int64()) return std::to_string(value->as_int64());
  return {};
}

boost::json::value sendMessage(SiteDb& db, std::int64_t uid, const boost::json::object& json) {
  const auto other = std::atoll(textOfField(json, "toUid").c_str());
  if (other == uid || !A::account(db, other)) return R::failure("收信人不存在");
  // Asks the receiver's blacklist, not the sender's: uid is the receiver here and target the
  // sender. A member can still write to someone they have blocked themselves.
  if (!db.query("SELECT 1 FROM blacklist WHERE uid = ? AND target = ?", {other, uid}).empty()) {
    return R::failure("对方拒绝接收您的消息");
  }
  const auto* msg = json.if_contains("msg");
  if (!msg || !msg->is_object()) return R::failure("消息内容不能为空");
  const auto type = textOfField(msg->as_object(), "type");
  auto content = textOfField(msg->as_object(), "content");
  // Only text arrives percent-encoded; the content of images and audio is passed on unchanged.
  // Decoding comes before the empty test, so the test judges what would be stored.
  if (type == "text") content = R::percentDecoded(content);
  if ((type != "text" && type != "image" && type != "audio") || content.empty()) {
    return R::failure("消息内容不能为空");
  }
  const auto sent = SiteMessages::deliver(db, uid, other, type, content);
  return R::success({{"body", {{"pmid", sent.mid}, {"sendTime", std::to_string(sent.time)}, {"plid", sent.plid}}}});
}

boost::json::value pmAdmin(SiteDb& db, const RecordedRequest& request) {
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto json = R::jsonField(request, "json");
    if (!json || !json->is_object()) return R::failure("参数错误");
    const auto& object = json->as_object();
    const auto action = textOfField(object, "action");
    if (action == "send") return sendMessage(db, uid, object);
    if (action == "delplid") {
      // Deleting only hides. Two updates are needed because the member sent some of the messages
      // and received others, and each side has its own flag. The uid in both conditions keeps a
      // member from hiding messages of a conversation they are not part of.
      const auto plid = std::atoll(textOfField(object, "plid").c_str());
      db.run("UPDATE pm_messages SET hidden_sender = 1 WHERE plid = ? AND sender = ?", {plid, uid});
      // Unread is cleared too, since a hidden message could not be opened and would keep the isNew
      // mark set.
      db.run("UPDATE pm_messages SET hidden_receiver = 1, unread = 0 WHERE plid = ? AND receiver = ?", {plid, uid});
      return R::success({}, "删除成功");
    }
    if (action == "delpmid") {
      const auto mid = std::atoll(textOfField(object, "pmid").c_str());
      // At most one of the two updates finds a row, depending on whether the member sent or
      // received the message. A pmid that belongs to others changes nothing, yet the reply is
      // still a success.
      db.run("UPDATE pm_messages SET hidden_sender = 1 WHERE mid = ? AND sender = ?", {mid, uid});
      db.run("UPDATE pm_messages SET hidden_receiver = 1 WHERE mid = ? AND receiver = ?", {mid, uid});
      return R::success({}, "删除成功");
    }
    return R::failure("未知操作");
  });
}

boost::json::value notices(ForumSite& site, const RecordedRequest& request) {
  SiteDb& db = site.db();
  return A::asMember(db, request, [&](std::int64_t uid) {
    const auto type = R::fieldOr(request, "type", "post");
    const auto page = R::pageOf(request);
    // One row beyond the page is read to set has_next; the loop below stops before it.
    const auto rows =
        db.query("SELECT id, data FROM notices WHERE uid = ? AND kind = ? ORDER BY id DESC LIMIT ? OFFSET ?",
                 {uid, type, page.size + 1, page.offset()});
    boost::json::array items;
    for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
      auto data = boost::json::parse(rows[i].at("data").as_string());
      if (type == "friend") numberFriendActions(data, rows[i].at("id"));
      absoluteNoticeAddresses(data, site.baseUrl());
      // The changes to the address, the topic and the friend actions touch only the parsed copy.
      // The stored data stays as it was written.
      withTopicAsItIs(db, data);
      items.push_back(std::move(data));
      // Only notices that are sent become read. The surplus row stays unread until its own page is
      // asked for.
      db.run("UPDATE notices SET unread = 0 WHERE id = ?", {rows[i].at("id")});
    }
    boost::json::object reply{{"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}};
    // Friend requests are placed under body.data, other kinds directly under list, so a reader has
    // to know which type it asked for.
    if (type == "friend") {
      reply["body"] = {{"data", std::move(items)}};
    } else {
      reply["list"] = std::move(items);
    }
    return R::success(std::move(reply));
  });
}

}  // namespace

void registerMessageHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  // Runs before any route exists, so no request can meet a missing table.
  createMessageTables(db);
  SiteMessages::registerDriver(site);
  site.route("/ferrun/app/web/index.php?r=message/pmsessionlist",
             [&db](const RecordedRequest& r) { return sessionList(db, r); });
  site.route("URL_SUFFIX_MESSAGE_PM_List", [&db](const RecordedRequest& r) { return pmList(db, r); });
  site.route("URL_SUFFIX_SEND_MESSAGE", [&db](const RecordedRequest& r) { return pmAdmin(db, r); });
  site.route("URL_SUFFIX_POST_NOTICES", [&site](const RecordedRequest& r) { return notices(site, r); });
  // A friend action's page: the request is answered and its notice shows it.
  site.routeFiles("/forum-site/friend/", [&db](const RecordedRequest& r) -> std::optional<RawReply> {
    // Any other path under this prefix counts as ignoring the request.
    const bool accept = r.path.ends_with("/accept");
    // The page is the same whether or not a notice was changed, so opening it again or without a
    // notice number shows no error.
    answerFriendRequest(db, r, accept);
    return RawReply{"text/html; charset=utf-8",
                    std::string("<html><body><p>") + (accept ? "已同意好友请求" : "已忽略好友请求") + "</p></body></html>"};
  });
}

}  // namespace forumsite
