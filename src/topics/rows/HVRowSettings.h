#pragma once
// What a list's extra parameters say about its rows, and the geometry every row shares.
#include <memory>
#include <optional>
#include <string>

#include "api/HVExtParamsModel.h"
#include "api/HVTopicModel.h"
#include "platform/Geometry.h"

namespace hv {

struct HVRowSettings {
  int titleLength = 40;
  int summaryLength = 40;
  int imagePosition = 2;  // 0 none, 1 left, other right
  bool pictureAllowed = true;

  // All three 0 count as 40, 40 and 2 (a missing parameter set too).
  static HVRowSettings from(const HVExtParamsModel* params);
  bool showsSummary(const HVTopicModel& topic) const;
  bool showsPicture(const HVTopicModel& topic) const;
  std::string titleText(const HVTopicModel& topic) const;
  std::string summaryText(const HVTopicModel& topic) const;
};

// A hairline: 0.5 pt up to a 375-pt screen, 0.33 pt on wider ones.
double hairline(double screenWidth);

// The essence mark wins over the top mark; none for a plain topic.
std::optional<std::string> topicMarkImage(const HVTopicModel& topic, const std::string& essence,
                                          const std::string& top);

// The relative time of a millisecond text, empty when it has none.
std::string relativeTime(const std::optional<std::string>& milliseconds);

}  // namespace hv
