#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hv {

// An extra action of a post's bottom bar ("support" is the like item, "rate" the rating item).
struct HVExtraPanel {
  std::optional<std::string> action;
  std::optional<std::string> title;
  std::optional<std::string> type;
  std::optional<std::string> beforeAction;  // not filled by the topic page
  std::int64_t recommendAdd = 0;            // like item: the like count
  std::int64_t isHasRecommendAdd = 0;       // like item: non-zero when the member has liked
};

}  // namespace hv
