#pragma once
// The app's usage events, sent through the analytics seam.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVStatistics {
 public:
  static constexpr std::string_view kEventLike = "赞";
  static constexpr std::string_view kEventReply = "回复";
  static constexpr std::string_view kEventPublish = "发表";
  static constexpr std::string_view kEventSearch = "搜索事件";
  static constexpr std::string_view kSearchKeyword = "关键词";

  // With both a value and a key the event carries {key: value}; otherwise only the label.
  static void HVStatisticsWithEvent(std::string_view event, const std::optional<std::string>& label,
                                    const std::optional<std::string>& infor, const std::optional<std::string>& key);
  static void HVStatisticsWithEvent(std::string_view event, const boost::json::object& parameters);
};

}  // namespace hv
