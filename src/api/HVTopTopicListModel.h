#pragma once
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>

namespace hv {

// A topic listed in the board header.
struct HVTopTopicListModel {
  std::optional<std::string> title;
  std::optional<std::string> tid;

  static HVTopTopicListModel fromDic(const boost::json::value& element);
};

}  // namespace hv
