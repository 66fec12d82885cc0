/*
 * Turns a JSON timestamp in milliseconds into a short Chinese age text, or a calendar date once it
 * is over thirty days old; a missing, malformed or future stamp gives nullopt.
 */
#include "core/TSLDateHelper.h"

#include "core/HVClock.h"
#include "core/HVJson.h"

#include <ctime>

namespace hv {
namespace {

std::optional<std::int64_t> millisecondsOf(const boost::json::value* stamp) {
  if (!stamp) return std::nullopt;
  // A number no 64-bit integer holds (2^63 - 1 rounds up as a double, 1.8e19, 1e300) is no stamp.
  if (stamp->is_number()) return wholePartOf(stamp);
  if (!stamp->is_string()) return std::nullopt;
  const auto& text = stamp->get_string();
  // Text such as "1.5e3" is refused here and never reaches integerOf().
  if (text.empty() || text.find_first_not_of("0123456789+- ") != boost::json::string::npos) return std::nullopt;
  return integerOf(stamp);
}

std::optional<std::string> calendarDate(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return std::nullopt;
  // tm counts years from 1900 and months from 0: 124, 0 and 5 give "2024/1/5", without padding.
  return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday);
}

}  // namespace

std::optional<std::string> TSLDateHelper::intervalSinceNowWithYYMMDD(const boost::json::value* stamp) {
  const auto milliseconds = millisecondsOf(stamp);
  if (!milliseconds) return std::nullopt;
  const std::int64_t seconds = *milliseconds / 1000;
  const std::int64_t age = static_cast<std::int64_t>(HVClock::now()) - seconds;
  constexpr std::int64_t minute = 60, hour = 3600, day = 86400, month = 30 * day;
  if (age < 0) return std::nullopt;
  if (age < minute) return "刚刚";
  // Division rounds down, so 119 seconds is still one minute.
  if (age < hour) return std::to_string(age / minute) + "分钟前";
  if (age < day) return std::to_string(age / hour) + "小时前";
  // Inclusive: 2592000 seconds reads as 30 days, one more gives the date.
  if (age <= month) return std::to_string(age / day) + "天前";
  return calendarDate(seconds);
}

}  // namespace hv
