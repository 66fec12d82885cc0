#pragma once
#include <optional>
#include <string>

namespace hv {

// A board offered by a quick-publish component.
struct HVExtParamsFastpostForumModel {
  std::optional<std::string> fid;  // absent rather than "(null)": it is sent as a board id
  std::optional<std::string> title;
};

}  // namespace hv
