/*
 * Passes both forms of a usage event on to the HVAnalytics instance, the first one packing its
 * single value into a parameter object.
 */
#include "core/HVStatistics.h"

#include "core/HVAnalytics.h"

namespace hv {

void HVStatistics::HVStatisticsWithEvent(std::string_view event, const std::optional<std::string>& label,
                                         const std::optional<std::string>& infor,
                                         const std::optional<std::string>& key) {
  boost::json::object parameters;
  // A value without a key has no name to be sent under, so it is left out.
  if (infor && key) parameters[*key] = *infor;
  HVAnalytics::instance().event(event, label, parameters);
}

void HVStatistics::HVStatisticsWithEvent(std::string_view event, const boost::json::object& parameters) {
  HVAnalytics::instance().event(event, std::nullopt, parameters);
}

}  // namespace hv
