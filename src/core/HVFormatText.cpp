/*
 * Walks a format once, copying plain characters and putting the next given text where a
 * printf-style specifier stands. Width, precision and kind are only measured to be skipped, so
 * numbers must arrive already formatted.
 */
#include "core/HVFormatText.h"

#include <cctype>

#include "core/HVGlobal.h"

namespace hv {

namespace {

// The length of the specifier starting at format[at] (just after '%'), or 0 when it is none.
std::size_t specifierLength(std::string_view format, std::size_t at) {
  // For "%.2f" the first loop passes ".2" and 'f' is a known kind, giving 3; "%lu" gives 2.
  std::size_t end = at;
  while (end < format.size() && (std::isdigit(static_cast<unsigned char>(format[end])) || format[end] == '.')) ++end;
  while (end < format.size() && (format[end] == 'l' || format[end] == 'h' || format[end] == 'q')) ++end;
  if (end >= format.size()) return 0;
  const std::string_view kinds = "@diufsxXgec";
  return kinds.find(format[end]) == std::string_view::npos ? 0 : end - at + 1;
}

}  // namespace

std::string HVFormatText(std::string_view format, std::initializer_list<std::string> texts) {
  std::string out;
  auto next = texts.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    const std::size_t length = specifierLength(format, i + 1);
    // A percent sign that starts no specifier, as at the end of "100%", stays as text.
    if (length == 0) {
      out += '%';
      continue;
    }
    if (next != texts.end()) out += *next++;
    i += length;
  }
  return out;
}

std::string HVLocalizedFormat(std::string_view key, std::initializer_list<std::string> texts) {
  return HVFormatText(HVLocalizedString(key), texts);
}

}  // namespace hv
