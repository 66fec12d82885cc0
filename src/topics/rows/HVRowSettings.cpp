/*
 * Turns a list's extra parameters into row settings, and applies them to a topic to decide which
 * parts show and how much text is kept.
 */
#include "topics/rows/HVRowSettings.h"

#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"

namespace hv {

HVRowSettings HVRowSettings::from(const HVExtParamsModel* params) {
  // The defaults apply just when all three are 0: 20, 0, 0 is taken as it stands, giving a 20-long
  // title with no summary and no picture.
  if (!params || (params->listTitleLength == 0 && params->listSummaryLength == 0 && params->listImagePosition == 0))
    return {};
  return {params->listTitleLength, params->listSummaryLength, params->listImagePosition, params->listImagePosition > 0};
}

bool HVRowSettings::showsSummary(const HVTopicModel& topic) const {
  return summaryLength > 0 && !isEmpty(topic.subject);
}

bool HVRowSettings::showsPicture(const HVTopicModel& topic) const { return pictureAllowed && !isEmpty(topic.picPath); }

std::string HVRowSettings::titleText(const HVTopicModel& topic) const {
  // The clamp comes before the cast, since -1 as a size_t would be a huge length; it becomes 0
  // instead.
  return hv_substringToIndex(topic.title.value_or(""), static_cast<std::size_t>(std::max(0, titleLength)));
}

std::string HVRowSettings::summaryText(const HVTopicModel& topic) const {
  return hv_substringToIndex(topic.subject.value_or(""), static_cast<std::size_t>(std::max(0, summaryLength)));
}

double hairline(double screenWidth) { return screenWidth > 375 ? 0.33 : 0.5; }

std::optional<std::string> topicMarkImage(const HVTopicModel& topic, const std::string& essence,
                                          const std::string& top) {
  if (topic.essence) return essence;
  if (topic.top) return top;
  return std::nullopt;
}

std::string relativeTime(const std::optional<std::string>& milliseconds) {
  if (!milliseconds) return {};
  // The helper reads a JSON value, so the text is wrapped in one first.
  const boost::json::value text(*milliseconds);
  return intervalSinceNowWithYYMMDD(&text).value_or("");
}

}  // namespace hv
