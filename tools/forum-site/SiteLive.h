#pragma once
// The live-video server's state on the local site: live users bound to forum members, their tokens,
// the videos with their chat rooms, forecasts, viewers present and likes. Tests steer it from here.
#include "SiteDb.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace forumsite {

class SiteLive {
 public:
  static constexpr std::string_view kExpiredToken = "02000101";
  static constexpr std::string_view kForeignForumKey = "Zt9qOtherSite";

  static void createTables(SiteDb& db);

  // The live token of the member's bound live user stops working until the next bind.
  static void expireTokensOf(SiteDb& db, std::int64_t forumUid);
  // Where the videos stream: "rtmp://host:port/app" (each video's stream key follows).
  static void setStreamBase(SiteDb& db, const std::string& base);
  // The time forecasts are counted from, in milliseconds since 1970; nothing: the system clock.
  static void setNow(SiteDb& db, std::optional<std::int64_t> milliseconds);
  // The live user id of a bound member.
  static std::optional<std::int64_t> liveUserOf(SiteDb& db, std::int64_t forumUid);
  // Likes counted for a video.
  static std::int64_t praiseOf(SiteDb& db, const std::string& videoId);

  // What makes a member's chat account when a chat token is handed out (the live stack's broker); none: no
  // chat accounts.
  using ChatAccountMaker = std::function<void(std::int64_t liveUserId, const std::string& token)>;
  static void setChatAccountMaker(SiteDb& db, ChatAccountMaker maker);
};

}  // namespace forumsite
