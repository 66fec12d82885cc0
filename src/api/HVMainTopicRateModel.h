#pragma once
#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hv {

// The rating table of a topic's main post.
struct HVMainTopicRateModel {
  bool hasData = false;
  bool hasTotal = false;
  bool hasMyRate = false;
  std::string showAllUrl;
  std::vector<std::string> headtArray;               // column heads
  std::vector<std::vector<std::string>> listArray;   // the totals row first, then one row per rating
  std::optional<boost::json::object> rateDic;        // the post's "rate" action item
};

}  // namespace hv
