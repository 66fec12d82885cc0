#pragma once
#include <boost/json.hpp>

#include <optional>
#include <string>

namespace hv {

// One choice of a board's filter bar: a sort ("sortid") or a classification ("typeid");
// the all-item has neither type nor id. Name and id are kept as the server sent them.
struct HVfilterItem {
  std::optional<std::string> filterType;
  std::optional<boost::json::value> filterId;
  std::optional<boost::json::value> filterName;
};

}  // namespace hv
