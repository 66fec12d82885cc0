#pragma once
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>

namespace hv {

// Unread reply, mention or friend notices.
struct HVHeartReplyAtInfoModel {
  std::int32_t count = 0;
  std::optional<boost::json::value> time;  // compared with the stamp the message centre stored
};

}  // namespace hv
