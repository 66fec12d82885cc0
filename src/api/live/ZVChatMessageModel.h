#pragma once
// One chat line of a room, received or about to be sent.
#include <cstdint>
#include <string>

namespace hv {

struct ZVChatMessageModel {
  std::string userId;  // the sender's live user id: for a received line, the one the chat service names
  std::string name, icon, content, command;
  bool isRecordClient = false;
  std::int64_t sentTime = 0;  // milliseconds since 1970
  std::string forumKey, openId;
};

inline constexpr const char* ZVMessageCommandMessage = "MESSAGE";
inline constexpr const char* ZVMessageCommandJoin = "JOIN";
inline constexpr const char* ZVMessageCommandExit = "EXIT";
inline constexpr const char* ZVMessageCommandClose = "CLOSE";
inline constexpr const char* ZVMessageCommandInterrupt = "INTERRUPT";
inline constexpr const char* ZVMessageCommandConnect = "CONNECT";
inline constexpr const char* ZVMessageCommandForceClose = "FORCECLOSE";
inline constexpr const char* ZVMessageCommandLove = "LOVE";

}  // namespace hv
