#pragma once
#include "api/HVLayoutTypes.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace hv {

struct HVContentVideoInfo {
  std::optional<std::string> infor;  // the video address
  std::optional<boost::json::object> extParams;  // never filled by the topic page
  double maxW = 0;
  HVPoint frameOrigin;
};

}  // namespace hv
