#pragma once
// The one-video reply: the video, whether it streams now, and the photos of one that does not.
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVLiveVideoModel.h"
#include "api/live/ZVVideoInfoIconModel.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

class ZVGetVideoInfoModel : public ZVBaseModel {
 public:
  ZVLiveVideoModel videoModel;
  bool isLive = false;
  std::optional<std::vector<ZVVideoInfoIconModel>> iconlist;  // nothing while the video is live
};

}  // namespace hv
