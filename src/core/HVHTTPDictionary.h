#pragma once
// The common request body every service starts from, and the text form of a body.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::string_view HVAPISDKVersion = "2.4.0";

struct HVHTTPDictionary {
  // sdkVersion, accessToken, accessSecret, forumKey and apphash of this moment; a value
  // its source lacks leaves its key out.
  static boost::json::object HVHTTPDictionaryWithBaseHttpBody();

  // key=value pairs joined by "&" for texts, numbers and flags (other values are skipped).
  // Keys and values are percent-escaped: they travel in addresses, where a raw "&" or "="
  // would add or split fields.
  static std::string HTTPBodyWithParameters(const boost::json::object& body);

  // The request stamp for a moment (seconds since 1970): 8 hex digits that change every
  // 100,000 seconds; nothing when the build holds no stamp word.
  static std::optional<std::string> requestStampAt(double secondsSince1970);

  // The text a body value travels as: a text unchanged, a number in decimal, a flag as
  // 1 or 0; nothing for null, lists and maps.
  static std::optional<std::string> fieldText(const boost::json::value& value);
};

}  // namespace hv
