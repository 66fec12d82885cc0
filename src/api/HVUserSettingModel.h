#pragma once
#include "api/HVBaseModel.h"

#include <boost/json/object.hpp>

#include <optional>

namespace hv {

// The site's settings for the user: plug-ins, switches and per-board posting rules,
// kept unconverted for the session store's accessors.
class HVUserSettingModel : public HVBaseModel {
 public:
  std::optional<boost::json::object> body;
};

}  // namespace hv
