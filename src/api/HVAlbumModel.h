/*
 * Holds one album's fields, the two ids as plain text and the rest as optional JSON, whose
 * presence and type a reader has to check.
 */
#pragma once
// One photo album.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVAlbumModel {
  std::string albumId;
  std::optional<boost::json::value> info;
  std::optional<boost::json::value> lastUpdateDate;
  std::optional<boost::json::value> releaseDate;
  std::optional<boost::json::value> thumbPic;
  std::optional<boost::json::value> title;
  std::string userId;
  std::optional<boost::json::value> userNickName;
};

}  // namespace hv
