#pragma once
// The kit's short relative-time text for notice and photo lists. Only the part the data
// layer needs lives here; it reads HVClock, so tests never wait.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class TSLDateHelper {
 public:
  // A stamp in milliseconds since 1970 (text or number) as "刚刚", "%@分钟前", "%@小时前",
  // "%@天前", or "yyyy/M/d" in the local time zone beyond 30 days; none for a stamp in the
  // future or one that is not a number.
  static std::optional<std::string> intervalSinceNowWithYYMMDD(const boost::json::value* stamp);
};

}  // namespace hv
