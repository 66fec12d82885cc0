#pragma once
// Another account the session can switch to.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVUserCentRepeatListModel {
  std::optional<boost::json::value> userName;
};

}  // namespace hv
