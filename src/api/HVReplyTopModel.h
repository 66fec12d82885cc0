#pragma once
#include <optional>
#include <string>

namespace hv {

// The header of one reply.
struct HVReplyTopModel {
  std::optional<std::string> userIconUrl;
  std::optional<std::string> userTitle;
  std::optional<std::string> userId;
  std::optional<std::string> userNickName;
  std::string position;  // the floor label, "5楼"
  bool showAll = false;
};

}  // namespace hv
