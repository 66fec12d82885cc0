#pragma once
#include "api/HVLayoutTypes.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace hv {

// The activity block of a topic of type "activity".
struct HVMainTopicActivityInfo {
  std::string topicId;
  std::optional<std::string> image;
  std::optional<std::string> summary;
  std::optional<std::string> subTitle;
  std::optional<std::string> subSummary;
  std::optional<boost::json::value> action;  // the apply or cancel action, as received
  double maxW = 0;
  HVPoint frameOrigin;
  HVFontStyle font;
};

}  // namespace hv
