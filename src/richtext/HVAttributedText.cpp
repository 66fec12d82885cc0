/*
 * Converts between UTF-8 and UTF-16 with ICU, sizing each buffer for the worst case and trimming
 * it afterwards; a failed conversion gives an empty string.
 */
#include "richtext/HVAttributedText.h"

#include <unicode/ustring.h>

namespace hv {

std::u16string toUtf16(std::string_view text) {
  if (text.empty()) return {};
  // One unit per byte is enough: four bytes become at most two units.
  std::u16string out(text.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string toUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  // A unit needs at most three bytes; a surrogate pair takes four for its two.
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string HVAttributedText::utf8() const { return toUtf8(text); }

}  // namespace hv
