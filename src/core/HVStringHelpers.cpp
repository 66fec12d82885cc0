/*
 * Works on UTF-8 text byte by byte: hashing, percent escapes, and measuring and cutting in UTF-16
 * units. Measuring and cutting both step with sequenceLength() and count an invalid byte as one
 * unit, so they agree on where a character ends. Only the GB18030 count converts the text, through
 * ICU.
 */
#include "core/HVStringHelpers.h"

#include <openssl/evp.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <array>
#include <cctype>
#include <climits>
#include <memory>

namespace hv {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isReserved(unsigned char c) {
  return std::string_view(":/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

void appendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

// Length in bytes of the UTF-8 sequence starting at text[i], or 0 when it is not valid there.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF, so
  // they count as invalid.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  // A sequence cut off by the end of the text is invalid too, and the check keeps the loop below
  // within bounds.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::string> stringFromMD5(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr);
  // Lower case, unlike the upper-case kHex used for escapes; an MD5 digest gives 32 digits.
  static constexpr char kLowerHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kLowerHex[digest[i] >> 4];
    hex += kLowerHex[digest[i] & 0x0F];
  }
  return hex;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    // A four-byte sequence becomes a surrogate pair in UTF-16, so "a" followed by one such
    // character measures 3.
    units += length == 4 ? 2 : 1;
    // An invalid byte has length 0, and stepping over it by one keeps the loop moving.
    i += length == 0 ? 1 : length;
  }
  return units;
}

std::string hv_substringToIndex(std::string_view text, std::size_t n) {
  if (n == 0) return {};
  if (utf16Length(text) <= n) return std::string(text);
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = sequenceLength(text, i);
    const std::size_t width = length == 4 ? 2 : 1;
    // Never splits a surrogate pair: with n = 2, "a" followed by a four-byte character is cut to
    // "a...". The dots come on top of n.
    if (units + width > n) break;
    units += width;
    i += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, i)) + "...";
}

std::string stringByURLEncodingStringParameter(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Reserved characters are escaped as well, so "a&b" becomes "a%26b" and stays one parameter.
    if (isUnreserved(c)) out += ch;
    else appendEscape(out, c);
  }
  return out;
}

std::string stringByAddingAddressEscapes(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    // Keeps "%41" from being escaped twice, while a "%" without two hex digits after it is
    // escaped: "100%" becomes "100%25".
    const bool existingEscape = c == '%' && i + 2 < address.size() &&
                                std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
                                std::isxdigit(static_cast<unsigned char>(address[i + 2]));
    if (isUnreserved(c) || isReserved(c) || existingEscape) out += static_cast<char>(c);
    else appendEscape(out, c);
  }
  return out;
}

std::size_t gb18030ByteCount(std::string_view text) {
  // ICU takes 32-bit lengths, so longer text gets the estimate of two bytes per input byte, as
  // does a failed conversion. Empty text gives 0.
  if (text.empty() || text.size() > INT32_MAX / 2) return text.size() * 2;
  UErrorCode status = U_ZERO_ERROR;
  // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough.
  std::u16string wide(text.size(), u'\0');
  int32_t units = 0;
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &units, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return text.size() * 2;
  const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("GB18030", &status), ucnv_close);
  if (U_FAILURE(status)) return text.size() * 2;
  // Preflighting: the converter reports the length it would need and an overflow.
  const auto bytes = ucnv_fromUChars(converter.get(), nullptr, 0, wide.data(), units, &status);
  // With no output buffer, overflow is the expected result and still carries the needed length.
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status) ? static_cast<std::size_t>(bytes) : text.size() * 2;
}

}  // namespace hv
