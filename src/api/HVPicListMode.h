#pragma once
// One headline picture of a portal module.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVPicListMode {
  std::optional<std::string> fId;
  std::optional<std::string> sourceType;  // "topic" or "news"
  std::string sourceId;
  std::optional<std::string> title;
  std::optional<std::string> picPath;  // none for a JSON null
  std::optional<std::string> picToUrl;  // when not empty, opened instead of the source
};

}  // namespace hv
