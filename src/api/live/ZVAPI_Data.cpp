/*
 * Turns a numeric request code into a full address by joining a base to the table path at that
 * index. The bases and the chat port are read from the settings when the shared instance is first
 * asked for, and can be replaced or reread later. One mutex guards them, so an address is never
 * built from a base that another thread is halfway through changing.
 */
#include "api/live/ZVAPI_Data.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "api/live/ZVGlobal.h"

namespace hv {
namespace {

// Paths of codes 0 to 42; the outside services' (0, 2 to 6) go after their own bases.
constexpr std::array<std::string_view, 43> kZVAPIPaths = {
    "/sns/oauth2/access_token?",
    "/zorvikApi/user/getPlatformToken.json",
    "/2/users/show.json?",
    "/oauth2/get_token_info",
    "/oauth2/revokeoauth2",
    "/2/statuses/update.json",
    "/2/statuses/upload.json",
    "/zorvikApi/user/loginBind.json",
    "/zorvikApi/user/quit.json",
    "/zorvikApi/config/getConfig.json",
    "/zorvikApi/user/refreshWeiboRecommend.json",
    "/zorvikApi/video/createVideoRoom.json",
    "/zorvikApi/talk/getToken.json",
    "/zorvikApi/video/stopVideoRoom.json",
    "/zorvikApi/talk/queryChatroom.json",
    "/zorvikApi/talk/joinChatroom.json",
    "/zorvikApi/talk/quitChatroom.json",
    "/zorvikApi/live/queryHot.json",
    "/zorvikApi/live/video.json",
    "/zorvikApi/report/add.json",
    "/zorvikApi/follows/addFollows.json",
    "/zorvikApi/follows/cancelFollows.json",
    "/zorvikApi/user/queryUser.json",
    "/zorvikApi/follows/queryFollows.json",
    "/zorvikApi/follows/queryFans.json",
    "/zorvikFile/video/monitor/upload.json",
    "/zorvikApi/user/updateUserInfo.json",
    "/zorvikApi/user/userInfo.json",
    "/zorvikFile/userIcon/upload.json",
    "/zorvikApi/live/getHvVideo.json",
    "/zorvikApi/video/userVideo.json",
    "/zorvikApi/share/createShare.json",
    "/zorvikApi/dict/queryDict.json",
    "/zorvikApi/user/queryRecommendUser.json",
    "/zorvikApi/report/add.json",
    "/zorvikApi/suggest/add.json",
    "/zorvikApi/video/deleteVideoRoom.json",
    "/zorvikApi/forecast/queryForecast.json",
    "/zorvikFile/forecast/create.json",
    "/zorvikApi/video/addPraise.json",
    "/zorvikApi/user/sendVerifyCode.json",
    "/zorvikApi/user/loginBindHv.json",
    "/zorvikApi/live/hvVideo.json",
};

// A missing setting becomes empty text, so an address built on it is the bare path.
std::string zvSettingText(std::string_view key) { return ZVSettingText(key).value_or(""); }

}  // namespace

ZVAPI_Data& ZVAPI_Data::sharedInstance() {
  static ZVAPI_Data table;
  return table;
}

ZVAPI_Data::ZVAPI_Data() { load(); }

void ZVAPI_Data::load() {
  // Holding the lock for all the reads keeps callers from seeing old and new settings mixed. The
  // mutex is not recursive, so nothing called from here may use the locking accessors.
  std::lock_guard lock(mutex_);
  base_ = zvSettingText("liveBase");
  weChatBase_ = zvSettingText("liveWeChatBase");
  weiboBase_ = zvSettingText("liveWeiboBase");
  weiboUploadBase_ = zvSettingText("liveWeiboUploadBase");
  // Empty text makes atoi return 0, which is how callers learn that no port is set.
  chatPort_ = std::atoi(zvSettingText("liveChatPort").c_str());
}

std::string ZVAPI_Data::stringWithRequestPath(std::int32_t code) const {
  std::lock_guard lock(mutex_);
  // The range is checked before the cast, since a negative code would turn into a huge index.
  // Codes -1 and 43 both give the bare base, while 42 is the last with a path.
  if (code < 0 || code >= static_cast<std::int32_t>(kZVAPIPaths.size())) return base_;
  const std::string path(kZVAPIPaths[static_cast<std::size_t>(code)]);
  if (code == 0) return weChatBase_ + path;
  if (code == 6) return weiboUploadBase_ + path;
  if (code >= 2 && code <= 5) return weiboBase_ + path;
  return base_ + path;
}

std::string ZVAPI_Data::baseAddress() const {
  std::lock_guard lock(mutex_);
  return base_;
}

void ZVAPI_Data::setBaseAddress(std::string base) {
  std::lock_guard lock(mutex_);
  base_ = std::move(base);
}

int ZVAPI_Data::chatPort() const {
  std::lock_guard lock(mutex_);
  return chatPort_;
}

void ZVAPI_Data::setChatPort(int port) {
  std::lock_guard lock(mutex_);
  chatPort_ = port;
}

// Also discards whatever setBaseAddress() and setChatPort() put in place.
void ZVAPI_Data::resetForTesting() { load(); }

}  // namespace hv
