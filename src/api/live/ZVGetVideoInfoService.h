#pragma once
// One live video (code 29).
#include "api/live/ZVGetVideoInfoModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class ZVGetVideoInfoService {
 public:
  std::shared_ptr<ZVGetVideoInfoModel> getLiveVideoInfoWithVideoId(const std::string& videoId);
  // Fills the fields whatever rs says: a refused reply gives an empty video and no live stream.
  static std::shared_ptr<ZVGetVideoInfoModel> parseDataWith(const boost::json::value& reply);
};

}  // namespace hv
