#pragma once
// One comment of an article.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVInfoReplyMode {
  std::string ID;
  std::string uid;
  std::optional<std::string> username;
  std::optional<std::string> avatar;
  std::optional<std::string> time;
  std::optional<boost::json::value> content;  // the segments, each a map with a "type"
  std::optional<boost::json::value> managePanel;
  bool isQuote = false;  // the first segment quotes another comment
};

}  // namespace hv
