#pragma once
// The live module's helpers: the site key, the build's live settings and the time helper.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The "ForumKey" of Station-Setting, read afresh each time.
std::optional<std::string> ZVForumKey();
// A text of the build's settings (Builtin-Settings).
std::optional<std::string> ZVSettingText(std::string_view key);

// Seconds from now (HVClock) until a time given in milliseconds since 1970 (text or number text):
// the milliseconds divided by 1000 toward zero, minus now. Negative for a time past.
double NSTimeIntervalTimeCount(std::string_view milliseconds);

}  // namespace hv
