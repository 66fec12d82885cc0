#include "SiteMessages.h"

#include <algorithm>
#include <chrono>

#include "SitePictures.h"
#include "SiteVoice.h"

namespace forumsite {

namespace {

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void raiseHeartbeatRows(SiteDb& db, std::int64_t receiver, std::int64_t sender, std::int64_t plid, std::int64_t mid,
                        std::int64_t time) {
  SiteMessages::dropHeartbeatRows(db, receiver, sender);
  db.run(
      "INSERT INTO heart_pm (access_token, from_uid, plid, pmid, time) SELECT token, ?, ?, ?, ? FROM sessions "
      "WHERE uid = ? AND expired = 0",
      {sender, plid, mid, time, receiver});
}

}  // namespace

void SiteMessages::dropHeartbeatRows(SiteDb& db, std::int64_t receiver, std::int64_t sender) {
  db.run("DELETE FROM heart_pm WHERE from_uid = ? AND access_token IN (SELECT token FROM sessions WHERE uid = ?)",
         {sender, receiver});
}

std::int64_t SiteMessages::conversationId(SiteDb& db, std::int64_t a, std::int64_t b) {
  const auto low = std::min(a, b), high = std::max(a, b);
  db.run("INSERT OR IGNORE INTO pm_conversations (uid_low, uid_high) VALUES (?, ?)", {low, high});
  return db.query("SELECT plid FROM pm_conversations WHERE uid_low = ? AND uid_high = ?", {low, high})
      .front()
      .at("plid")
      .as_int64();
}

Delivered SiteMessages::deliver(SiteDb& db, std::int64_t from, std::int64_t to, const std::string& type,
                                const std::string& content) {
  Delivered delivered;
  db.transaction([&](SiteDb& t) {
    delivered.plid = conversationId(t, from, to);
    // Times strictly increase, so a client's "after this time" never skips a message.
    const auto latest = t.query("SELECT max(time) AS t FROM pm_messages").front().at("t");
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
  if (rows.empty()) return boost::json::object{{"heartPeriod", "60000"}, {"pmPeriod", "10000"}};
  const auto& info = rows.front().at("extern_info");
  if (!info.is_string()) return std::nullopt;
  return boost::json::parse(info.as_string()).as_object();
}

void SiteMessages::deleteMember(SiteDb& db, std::int64_t uid) {
  db.run("DELETE FROM sessions WHERE uid = ?", {uid});
  db.run("DELETE FROM accounts WHERE uid = ?", {uid});
}

}  // namespace forumsite
