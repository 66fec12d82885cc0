#pragma once
// Private messages as the site keeps them, and the driver tests and the demo use to make other members
// write: a message goes through the same delivery as a member's own send (code 63), so the receiver's
// heartbeat reports it.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "ForumSite.h"
#include "SiteDb.h"

namespace forumsite {

struct Delivered {
  std::int64_t mid = 0, time = 0, plid = 0;
};

class SiteMessages {
 public:
  // Stores the message (any type: the driver may store one the client does not know) and raises the
  // receiver's heartbeat row for the conversation.
  static Delivered deliver(SiteDb& db, std::int64_t from, std::int64_t to, const std::string& type,
                           const std::string& content);
  // The driver: `from` sends text, a picture the site drew (by seed), a voice clip the site encoded (by seed),
  // or a message of another type with the given content.
  static Delivered sendText(SiteDb& db, std::int64_t from, std::int64_t to, const std::string& text);
  static Delivered sendPicture(ForumSite& site, std::int64_t from, std::int64_t to, std::uint32_t seed);
  static Delivered sendVoice(ForumSite& site, std::int64_t from, std::int64_t to, std::uint32_t seed);

  // The periods the heartbeat announces, in milliseconds as text; nothing leaves externInfo out.
  static void setHeartPeriods(SiteDb& db, std::optional<std::string> heartPeriod, std::optional<std::string> pmPeriod);
  static std::optional<boost::json::object> heartPeriods(SiteDb& db);

  // More notices of each kind (reply, mention, friend request) for the member, newer than those there, from the
  // demo members 3 to 5; their avatars and friend pages are the site's.
  static void seedNotices(SiteDb& db, std::int64_t uid, int perKind);

  // Conversations of the member with that many other members (made when missing), each with one message to them.
  static void seedConversations(SiteDb& db, std::int64_t uid, int count);
  // A long conversation between two members, oldest first, ending a minute ago: texts with emoticons, every
  // seventh a picture the site draws, every eleventh a voice clip; a gap of several minutes now and then.
  static void seedChat(ForumSite& site, std::int64_t a, std::int64_t b, int count);
  // The loopback endpoints the demo drives the site with: another member writes, conversations and notices grow.
  static void registerDriver(ForumSite& site);

  // The member goes; messages they wrote stay.
  static void deleteMember(SiteDb& db, std::int64_t uid);

  static void dropHeartbeatRows(SiteDb& db, std::int64_t receiver, std::int64_t sender);
  static std::int64_t conversationId(SiteDb& db, std::int64_t a, std::int64_t b);
};

}  // namespace forumsite
