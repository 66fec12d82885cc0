#pragma once
// One button of a friend notice.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVFriendActionModel {
  std::optional<boost::json::value> redirect;
  std::optional<boost::json::value> title;
  std::optional<boost::json::value> type;
};

}  // namespace hv
