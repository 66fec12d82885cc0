#pragma once
// One live video, from the list or from the one-video reply; a model holding only videoId is
// enough to open the watch screen.
#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace hv {

struct ZVLiveVideoModel {
  std::string videoId, chatroomId, playRmtpUrl, playHlsUrl, playWebUrl, title, address, lng, lat, playDate,
      playStatus, icon, userId, userNickname, userIcon;
  std::string openId;  // the anchor's forum uid (one-video reply only)
  std::int64_t isFollowChat = 0, onlineNumber = 0, sumNumber = 0, praiseNumber = 0;
  bool isPrivacy = false;

  static ZVLiveVideoModel fromListEntry(const boost::json::object& entry);
  static ZVLiveVideoModel fromVideoInfo(const boost::json::object& video);
};

}  // namespace hv
