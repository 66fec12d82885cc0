/*
 * Reads a live video from either of two replies, the list or the single-video one. A shared helper
 * fills the fields both have, and each public reader then adds those that its own reply carries.
 */
#include "api/live/ZVLiveVideoModel.h"

#include "api/live/ZVReading.h"

namespace hv {
namespace {

// A key belongs here just when both replies are read for it; one that a single reply carries goes
// into that reply's reader.
ZVLiveVideoModel zvLiveVideoCommonFields(const boost::json::object& map) {
  ZVLiveVideoModel video;
  video.videoId = zvText(map, "videoId");
  video.chatroomId = zvText(map, "chatroomId");
  video.playRmtpUrl = zvText(map, "playRmtpUrl");
  video.playHlsUrl = zvText(map, "playHlsUrl");
  video.playWebUrl = zvText(map, "playWebUrl");
  video.title = zvText(map, "title");
  video.address = zvText(map, "address");
  video.lng = zvText(map, "lng");
  video.lat = zvText(map, "lat");
  video.playDate = zvText(map, "playDate");
  video.playStatus = zvText(map, "playStatus");
  video.icon = zvText(map, "icon");
  video.userId = zvText(map, "userId");
  video.userNickname = zvText(map, "userNickname");
  video.userIcon = zvText(map, "userIcon");
  video.onlineNumber = zvInteger(map, "onlineNumber");
  video.isPrivacy = zvFlag(map, "isPrivacy");
  return video;
}

}  // namespace

ZVLiveVideoModel ZVLiveVideoModel::fromListEntry(const boost::json::object& entry) {
  auto video = zvLiveVideoCommonFields(entry);
  video.isFollowChat = zvInteger(entry, "isFollowChat");
  video.sumNumber = zvInteger(entry, "sumNumber");
  video.praiseNumber = zvInteger(entry, "praiseNumber");
  return video;
}

// isFollowChat, sumNumber and praiseNumber are not read here and stay 0, so a 0 in a model from
// this reader does not mean the server counted none.
ZVLiveVideoModel ZVLiveVideoModel::fromVideoInfo(const boost::json::object& video) {
  auto model = zvLiveVideoCommonFields(video);
  model.openId = zvText(video, "openId");
  return model;
}

}  // namespace hv
