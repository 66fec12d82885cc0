/*
 * Works byte by byte in both directions without shared state; the decoder also takes lower-case
 * hex digits, which the encoder does not produce.
 */
#include "core/HVURLEncoding.h"

namespace hv {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string stringByURLEncodingStringParameter(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string escaped;
  // Three characters per byte is the worst case, so the loop never has to reallocate.
  escaped.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      escaped += ch;
    } else {
      escaped += '%';
      // High half first: byte 0xE4 gives digits[14] and digits[4], so "%E4".
      escaped += digits[c >> 4];
      escaped += digits[c & 0x0F];
    }
  }
  return escaped;
}

std::string stringByURLDecodingStringParameter(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the sign: "%41" becomes 4 * 16 + 1 = 65, "A", while a trailing
    // "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

}  // namespace hv
