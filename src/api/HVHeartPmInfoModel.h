#pragma once
#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace hv {

// One conversation with new private messages. Ids are absent rather than "(null)" since
// they key the local message tables.
struct HVHeartPmInfoModel {
  std::optional<std::string> fromUid;
  std::optional<std::string> plid;
  std::optional<std::string> pmid;
  std::optional<boost::json::value> time;
};

}  // namespace hv
