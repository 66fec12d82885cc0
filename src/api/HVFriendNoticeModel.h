/*
 * Keeps a notice's two ids as plain strings and its other values as optional JSON, so an absent id
 * looks the same as an empty one, with the buttons in a list.
 */
#pragma once
// One friend notice.

#include "api/HVBaseModel.h"
#include "api/HVFriendActionModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVFriendNoticeModel : HVBaseModel {
  std::optional<boost::json::value> dateline;
  std::optional<boost::json::value> type;
  std::optional<boost::json::value> note;
  std::string fromId;
  std::optional<boost::json::value> fromIdType;
  std::optional<boost::json::value> author;
  std::string authorId;
  std::optional<boost::json::value> authorAvatar;
  std::vector<HVFriendActionModel> actions;
};

}  // namespace hv
