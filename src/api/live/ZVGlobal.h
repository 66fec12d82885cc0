#pragma once
// The live module's helpers: the site key, the build's live settings, its chat client and the time helper.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class ImClient;

// The "ForumKey" of Station-Setting, read afresh each time.
std::optional<std::string> ZVForumKey();
// A text of the build's settings (Builtin-Settings).
std::optional<std::string> ZVSettingText(std::string_view key);
// The chat broker of the build's settings ("liveChatHost", "liveChatAppKey", TLS when "liveChatTls" is "1" with
// the authorities of "liveChatCaFile" or the system's), on the chat port of the live server's table.
std::shared_ptr<ImClient> ZVLiveChatClient();

// Seconds from now (HVClock) until a time given in milliseconds since 1970 (text or number text):
// the milliseconds divided by 1000 toward zero, minus now. Negative for a time past.
double NSTimeIntervalTimeCount(std::string_view milliseconds);

}  // namespace hv
