#pragma once
// The share kit's plain rules, free of any view: its string table, emptiness test, hex colours, the platform
// ids of the app's URL types, and the text cuts every sender and the one-key composer apply. Lengths and cuts
// count UTF-16 units, as the social apps do, and never split a surrogate pair.
#include <boost/json/value.hpp>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hv {

// Platform codes of the grid, the helper's answers and the bridge.
inline constexpr int kShareOneKey = 16;
inline constexpr int kShareWeChat = 17;
inline constexpr int kShareMoments = 18;
inline constexpr int kShareQzone = 19;
inline constexpr int kShareQQ = 22;
inline constexpr int kShareWeibo = 23;

// The property list whose URL types carry the platform ids.
inline constexpr std::string_view kShareAppInfo = "Info.json";

// Settings the sheet and its pages share: the share server's address and title for the app share, and
// whether the last share went to WeChat.
inline constexpr std::string_view kShareCurrentAppShareUrl = "FerrunShareSDK_CurrentAppShareUrl";
inline constexpr std::string_view kShareCurrentContentTitle = "FerrunShareSDK_CurrentContentTitle";
inline constexpr std::string_view kShareToWX = "FerrunShareSDK_ShareToWX";

std::string FRSLocalizedString(std::string_view key);

// The share server's and its picture upload server's bases, scheme included ("http://host:port"), from the
// built-in settings; tests and the demo aim them elsewhere.
std::string FRSBaseUrl();
std::string FRSUploadBaseUrl();
void FRSSetBaseUrls(std::string share, std::string upload);
void FRSResetBaseUrlsForTesting();

// Nothing, null, anything but a number or a text, a text of only spaces and tabs, a number whose text is "0".
bool isShareEmpty(const boost::json::value* value);

struct FRSRgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const FRSRgb&, const FRSRgb&) = default;
};
// Six hex digits after an optional "0X" or "#" (spaces around and case do not matter); black otherwise.
FRSRgb FerrunShareSDKColorWithHexString(std::string_view text);

// Platform code text ("16" ... "23") to app id text, "16" always present once the list has URL types.
using FRSPlatformIds = std::map<std::string, std::string>;
enum class FRSApp { WeChat, QQ, Weibo };
// `usable` says whether an app's entries count (every one for registration, installed ones for the grid).
FRSPlatformIds FRSPlatformIdsOf(const boost::json::value* plist, const std::function<bool(FRSApp)>& usable);
FRSPlatformIds FerrunGetShareSDKRegist(std::string_view plistName);
// Reads which apps are installed from the social libraries.
FRSPlatformIds FerrunGetShareSDKDescriptionAndAppKey(std::string_view plistName);

std::size_t FRSLength(std::string_view text);
// The first `units` UTF-16 units; a pair that would be cut in half is left out whole.
std::string FRSPrefix(std::string_view text, std::size_t units);
// A description of `atLeast` units or more keeps its first `keep`.
std::string FRSCutDescription(std::string_view text, std::size_t atLeast, std::size_t keep);
// The WeChat and QQ cut (141 or more keeps 139) and Weibo's (131 or more keeps 129).
std::string FRSWeChatDescription(std::string_view text);
std::string FRSWeiboDescription(std::string_view text);
// "【T】D U", shortened below 126 units by the address, the title or the description, in that order.
std::string FRSWeiboText(std::string title, std::string description, std::string url);

// The one-key composer's 140-unit rule for an edit replacing `replaced` units of a `length`-unit text by
// `typed` units: allowed as typed, refused, or taken in part (the composer inserts the first `insertUnits`).
struct FRSInputEdit {
  enum class Kind { Allowed, Refused, Partial };
  Kind kind = Kind::Allowed;
  std::size_t count = 0;        // what the count label shows afterwards
  std::size_t insertUnits = 0;  // for Partial
};
inline constexpr std::size_t kShareInputLimit = 140;
FRSInputEdit FRSInputEditRule(std::size_t length, std::size_t replaced, std::size_t typed);

}  // namespace hv
