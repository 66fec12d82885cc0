#pragma once
#include <boost/json/value.hpp>

#include <optional>

namespace hv {

// How often the forum heartbeat should ask, in milliseconds, as the site sends it.
struct HVHeartExternInfoModel {
  std::optional<boost::json::value> heartPeriod;
  std::optional<boost::json::value> pmPeriod;  // while a chat is open
};

}  // namespace hv
