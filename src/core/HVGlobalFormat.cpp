// Counts and times for display (declared in HVGlobal.h).
#include "core/HVClock.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace hv {
namespace {

std::string format(const char* pattern, double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, pattern, value);
  return std::string(text, length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1) : 0);
}

// Counts are read the 32-bit way, saturating rather than wrapping.
std::int32_t int32Of(const boost::json::value* value) {
  const std::int64_t wide = integerOf(value);
  if (wide > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (wide < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(wide);
}

// "%f" with its last seven characters cut off: the whole part after rounding to six decimals.
// to_chars writes what "%f" does, without printf's cost on every row of a page.
std::string wholeUnits(double units) {
  char text[400];  // room for any double
  const auto end = std::to_chars(text, text + sizeof text, units, std::chars_format::fixed, 6).ptr;
  const auto length = static_cast<std::size_t>(end - text);
  return std::string(text, length > 7 ? length - 7 : 0);
}

// "%0Nd" (N = width) or "%d" (width 0).
void appendNumber(std::string& text, int value, int width) {
  if (value < 0) {
    text += '-';
    --width;
  }
  char digits[16];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value < 0 ? -static_cast<long long>(value) : value).ptr;
  const auto length = static_cast<int>(end - digits);
  if (length < width) text.append(static_cast<std::size_t>(width - length), '0');
  text.append(digits, end);
}

// Year, month and day joined by "-", as "%04d-%02d-%02d" when padded, else "%d-%d-%d".
std::string localDate(std::int64_t seconds, bool padded) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  std::string text;
  appendNumber(text, local.tm_year + 1900, padded ? 4 : 0);
  text += '-';
  appendNumber(text, local.tm_mon + 1, padded ? 2 : 0);
  text += '-';
  appendNumber(text, local.tm_mday, padded ? 2 : 0);
  return text;
}

bool isNumeric(const boost::json::value* value) {
  if (!value) return false;
  if (value->is_number()) return true;
  if (!value->is_string()) return false;
  const auto& text = value->get_string();
  const auto digit = text.find_first_not_of(" \t+-");
  return digit != boost::json::string::npos && text[digit] >= '0' && text[digit] <= '9';
}

}  // namespace

std::string dealWithNSStringNumberToFloatType(const boost::json::value* count) {
  // A count that no single-precision number holds ("12345e40", 1e400) reads as absent.
  const auto wide = finiteDoubleOf(count);
  if (!wide || std::fabs(*wide) > std::numeric_limits<float>::max()) return "0";
  const std::int32_t whole = int32Of(count);
  const auto single = static_cast<float>(*wide);
  if (whole <= 9999) return std::to_string(whole);
  if (whole > 99999999) return format("%.1f", single / 1e8f) + HVLocalizedString("hvGlobal_number_calculate");
  const float tenThousands = single / 10000.0f;
  const std::string oneDecimal = format("%.1f", tenThousands);
  const auto truncated = static_cast<std::int32_t>(tenThousands);
  if (std::strtod(oneDecimal.c_str(), nullptr) == truncated) return std::to_string(truncated) + "w";
  return oneDecimal + "w";
}

std::optional<std::string> intervalSinceNowWithYYMMDD(const boost::json::value* milliseconds) {
  if (!isNumeric(milliseconds)) return std::nullopt;
  const std::int64_t seconds = integerOf(milliseconds) / 1000;
  const double age = HVClock::now() - static_cast<double>(seconds);
  constexpr double minute = 60, hour = 3600, day = 86400, month = 2592000;
  if (age < 0) return std::nullopt;
  if (age / month > 1) return localDate(seconds, true);
  if (age < minute) return HVLocalizedString("hvGlobal_intervalSinceNow_gg");
  if (age / hour < 1) return wholeUnits(age / minute) + HVLocalizedString("hvGlobal_intervalSinceNow_fzq");
  if (age / day < 1) return wholeUnits(age / hour) + HVLocalizedString("hvGlobal_intervalSinceNow_xsq");
  return wholeUnits(age / day) + HVLocalizedString("hvGlobal_intervalSinceNow_tq");
}

std::string intervalYYMMDD(std::int64_t milliseconds) { return localDate(milliseconds / 1000, false); }

}  // namespace hv
