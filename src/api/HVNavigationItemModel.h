#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hv {

// One bottom tab of the configured layout.
struct HVNavigationItemModel {
  std::int32_t moduleId = 0;
  std::optional<std::string> title;
  std::optional<std::string> icon;  // an image name, or an address beginning "http://"
};

}  // namespace hv
