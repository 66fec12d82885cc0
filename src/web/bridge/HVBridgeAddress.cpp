/*
 * Breaks address text into scheme, host, port and remainder, and compares the results by origin or
 * by domain. parse brings scheme and host to one spelling, web hosts through asciiHost, so
 * sameOrigin can use plain equality and hostIsOrUnder only has to convert the domain it is given.
 * The free functions at the end check, decode and split the text inside an address. Unreadable
 * input comes back as nothing or false.
 */
#include "web/bridge/HVBridgeAddress.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace hv {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool isWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// Open for the process's life; nothing when the library has no data for it.
const UIDNA* uts46() {
  // Opened once, on first use; a failed open is kept as null and not tried again.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    // Nontransitional processing keeps letters such as "ß" as themselves, so "faß.de" becomes
    // "xn--fa-hia.de" and not "fass.de".
    UIDNA* opened = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return idna;
}

// A web host as the browser writes it in an origin: lower case, an internationalised name in ASCII ("xn--"), so
// a name written either way is one host. Nothing for a name the browser would not go to.
std::optional<std::string> asciiHost(std::string_view host) {
  // An ASCII name, the empty one included, needs no ICU data and is only lower-cased.
  if (std::all_of(host.begin(), host.end(), [](unsigned char c) { return c < 0x80; })) return lowered(host);
  const auto* idna = uts46();
  if (!idna) return std::nullopt;
  char out[1024];
  UErrorCode status = U_ZERO_ERROR;
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const auto length = uidna_nameToASCII_UTF8(idna, host.data(), static_cast<std::int32_t>(host.size()), out,
                                             sizeof out, &info, &status);
  // ICU reports a malformed name in info.errors while status still reads success, so both are
  // tested; a result too long for the buffer fails through status.
  if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
  return std::string(out, length);
}

bool isSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

int defaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<HVBridgeAddress> HVBridgeAddress::parse(std::string_view text) {
  const auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const auto scheme = text.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme.front())) || !std::all_of(scheme.begin(), scheme.end(), isSchemeChar)) {
    return std::nullopt;
  }
  HVBridgeAddress address;
  address.scheme = lowered(scheme);
  auto rest = text.substr(colon + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authorityEnd);
  address.rest = authorityEnd == std::string_view::npos ? std::string() : std::string(rest.substr(authorityEnd));
  // User information goes before the port is looked for, since it may hold a colon itself:
  // "u:p@host:81" leaves "host:81".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view port;
  // Colons inside brackets belong to the IPv6 address: "[::1]:8080" gives host "[::1]" and port
  // 8080.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = lowered(authority.substr(0, close + 1));
    const auto after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return std::nullopt;
    if (!after.empty()) port = after.substr(1);
  } else {
    const auto portColon = authority.find(':');
    address.host = lowered(authority.substr(0, portColon));
    if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
  }
  if (isWebScheme(address.scheme)) {
    auto ascii = asciiHost(address.host);
    if (!ascii) return std::nullopt;
    address.host = std::move(*ascii);
  }
  // Filling in the default lets an https address with ":443" and one without it compare as the
  // same origin.
  address.port = defaultPort(address.scheme);
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The end test refuses "80a", and a number too large for int comes back as an error.
    if (error != std::errc() || end != port.data() + port.size() || value <= 0 || value > 65535) return std::nullopt;
    address.port = value;
  }
  return address;
}

std::optional<std::string> HVBridgeAddress::query() const {
  const auto question = rest.find('?');
  if (question == std::string::npos) return std::nullopt;
  const auto hash = rest.find('#', question);
  // For "?a&b#c" the "#" is at 4, so 4 - 0 - 1 = 3 characters are taken, "a&b".
  return rest.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
}

bool HVBridgeAddress::sameOrigin(const HVBridgeAddress& other) const {
  return scheme == other.scheme && host == other.host && port == other.port;
}

bool HVBridgeAddress::hostIsOrUnder(std::string_view domain) const {
  const auto ascii = asciiHost(domain);
  // Every text ends with an empty one, so an empty domain could otherwise match.
  if (!ascii || ascii->empty()) return false;
  const std::string& wanted = *ascii;
  if (host == wanted) return true;
  // The size test keeps the index in range: for "m.example.com" and "example.com" it is 13 - 11 -
  // 1 = 1, the dot.
  return host.size() > wanted.size() + 1 && host.ends_with(wanted) && host[host.size() - wanted.size() - 1] == '.';
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC runs 0x2, 0x82, 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, to refuse overlong forms such as C0 80 for zero; surrogates and values
    // past the last code point go too.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::optional<std::string> percentDecodedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Checked after decoding, because one character may span several escapes, as in "%C3%A9".
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

// Empty parts are kept so that positions hold: "a&&b" gives "a", "" and "b".
std::vector<std::string> splitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace hv
