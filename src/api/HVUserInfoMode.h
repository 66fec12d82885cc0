#pragma once
// One labelled value of a profile page.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVUserInfoMode {
  std::optional<boost::json::value> type;
  std::optional<boost::json::value> title;
  std::optional<boost::json::value> data;
};

}  // namespace hv
