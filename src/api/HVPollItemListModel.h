#pragma once
#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace hv {

// One option of a poll, values as received.
struct HVPollItemListModel {
  std::optional<std::string> name;
  std::optional<boost::json::value> pollItemId;
  std::optional<boost::json::value> totalNum;
  std::optional<std::string> percent;
};

}  // namespace hv
