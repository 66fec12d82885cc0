#pragma once
// The live request codes and their addresses on the live-video server, whose base is a setting.
#include <cstdint>
#include <mutex>
#include <string>

namespace hv {

enum ZVAPICode : std::int32_t {
  ZVAPIGetCommunite = 12,
  ZVAPISearchChatRoomUser = 14,
  ZVAPIEnterChatRoom = 15,
  ZVAPIExitChatRoom = 16,
  ZVAPIGetLiveVideoInfo = 29,
  ZVAPIAddPraise = 39,
  ZVAPIPhoneLogin_HVBind = 41,
  ZVAPIPhoneHVVideoList = 42,
};

class ZVAPI_Data {
 public:
  static ZVAPI_Data& sharedInstance();

  // Codes 1 and 7 to 42: the base followed by the code's path; 0 and 2 to 6: an outside service's
  // fixed address; any other code: the bare base.
  std::string stringWithRequestPath(std::int32_t code) const;

  std::string baseAddress() const;
  // Test and demo seam: the live server's base (scheme, host and port, no trailing slash).
  void setBaseAddress(std::string base);
  // The live chat broker's port on the chat host; 0 when the settings name none.
  int chatPort() const;
  // Demo seam: the broker that came up beside the site the client was started against.
  void setChatPort(int port);
  // Rereads the built-in settings.
  void resetForTesting();

  ZVAPI_Data(const ZVAPI_Data&) = delete;
  ZVAPI_Data& operator=(const ZVAPI_Data&) = delete;

 private:
  ZVAPI_Data();
  void load();

  mutable std::mutex mutex_;
  std::string base_, weChatBase_, weiboBase_, weiboUploadBase_;
  int chatPort_ = 0;
};

}  // namespace hv
