/*
 * Carries one entry of a photo list: the user id, hot and reply values as plain text, the other
 * reply fields as optional values that may be unset.
 */
#pragma once
// One photo of an album.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVPhotoModel : HVBaseModel {
  std::string hot;
  std::optional<boost::json::value> lastUpdateDate;
  std::optional<boost::json::value> originPic;
  std::optional<boost::json::value> picId;
  std::optional<std::string> releaseDate;  // relative time text
  std::string replies;
  std::optional<boost::json::value> thumbPic;
  std::optional<boost::json::value> title;
  std::string userId;
  std::optional<boost::json::value> userNickName;
};

}  // namespace hv
