#pragma once
// Addresses as the bridge reads them: parsed into scheme, host and port, never searched as text. No Qt, so the
// parsers run under the fuzzer and the table tests without a browser.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct HVBridgeAddress {
  std::string scheme;  // lower case
  std::string host;    // lower case, brackets of an IPv6 host kept, a web address's internationalised name in ASCII
  int port = 0;        // the scheme's default when none is written (80, 443), 0 for other schemes
  std::string rest;    // path, query and fragment as written

  // Nothing when the text has no "scheme://", an unreadable port, or a web host no browser would go to.
  static std::optional<HVBridgeAddress> parse(std::string_view text);
  // The text after the first "?" up to a "#", or nothing when there is no "?".
  std::optional<std::string> query() const;
  bool sameOrigin(const HVBridgeAddress& other) const;
  // The host is the domain or a subdomain of it: "m.example.com" is under "example.com", "badexample.com" not.
  bool hostIsOrUnder(std::string_view domain) const;
};

// Removes percent escapes; nothing when an escape is broken or the bytes are not UTF-8.
std::optional<std::string> percentDecodedUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);
// Splits at every separator; an empty text gives no parts.
std::vector<std::string> splitText(std::string_view text, char separator);

}  // namespace hv
