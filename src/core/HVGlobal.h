#pragma once
// Plain helper functions callable from any thread: texts by key, emptiness, colours,
// address and form checks, the device model, counts and relative times.
#include "core/HVColor.h"

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hv {

// The Simplified Chinese text for a key of the string table; a key the table lacks
// comes back unchanged. The app shows these texts whatever the system language.
std::string HVLocalizedString(std::string_view key);

// Emptiness as the whole client tests it: a number is empty when its text is "0", a text
// when only spaces and tabs remain after trimming (line breaks count), and everything
// else — missing, null, lists and maps alike, even non-empty ones — is empty.
bool isEmpty(const boost::json::value* value);
bool isEmpty(std::string_view text);

template <class T>
bool isEmpty(const std::optional<T>& value) {
  if (!value) return true;
  if constexpr (std::is_same_v<T, boost::json::value>) {
    return isEmpty(&*value);
  } else {
    return isEmpty(std::string_view(*value));
  }
}

// Colours. A text of six hex digits after trimming and an optional "0X" or "#"; anything
// else is black.
HVColor colorWithHexString(std::string_view text);
// The skin colour of a key of resources/TSL_Colors.json (read again whenever the file changes); black
// when the key or the table is missing.
HVColor HVSkinColorWithKeyWord(std::string_view key);
// The table's raw "fr_forum_status_bar_style_content_color" ("Dark" or "Light"), if any.
std::optional<std::string> HVSkinGetStatusBarStyleContentColor();

// Addresses. A missing address gives the empty text.
std::string CheckHttpURLAddHttp(const std::optional<std::string>& address);  // adds "http://" unless it has a scheme
std::string CheckHttpURLReplaceHttpBaseWithString(const std::optional<std::string>& address);
std::string HVxgsizeReplacingBySmall(const std::optional<std::string>& imageAddress);
std::string HVxgsizeReplacingByBig(const std::optional<std::string>& imageAddress);

// Form checks.
bool isMobileNumber(std::string_view text);
bool validateEmail(std::string_view text);

// The model name of this machine (its hardware identifier mapped through the model table).
std::string HVGetCurrentDeviceModel();
// The model table alone: a known identifier's name, otherwise the identifier itself.
std::string deviceModelForIdentifier(std::string_view identifier);

// A count for display: up to 9999 as is, then tens of thousands as "1.2w", from a hundred
// million on with the hundred-million word.
std::string dealWithNSStringNumberToFloatType(const boost::json::value* count);

// A time in milliseconds since 1970 (number or numeric text) relative to now: "just now",
// minutes, hours or days ago, the date "yyyy-MM-dd" beyond 30 days; nothing for a time
// in the future or a value that is not a number. The clock is HVClock.
std::optional<std::string> intervalSinceNowWithYYMMDD(const boost::json::value* milliseconds);
// The date "yyyy-M-d" of a time in milliseconds since 1970, in the local time zone.
std::string intervalYYMMDD(std::int64_t milliseconds);

// A social platform's credential from the URL types of resources/Info.json
// ("fr_wechat_appid", "fr_wechat_secret", "fr_tencent_appid", "fr_weibo_appid"); the empty
// text when the build has none or only a template value.
std::string HVGetInfoDicKeyWithStr(std::string_view name);

// Whether the probe host (resources/network.json, or the one set below) accepts a TCP connection within the
// probe's time-out. Blocks its caller: call it off the main thread.
bool isConnectionAvailable();
// The host and port to probe in place of the resource's, with its time-out: a client started against a site of
// its own asks that site.
void setConnectionProbe(std::string host, int port);
// Test seam: another host and port to probe; an empty host returns to the resource's.
void setConnectionProbeForTesting(std::string host, int port);

}  // namespace hv
