#pragma once
// One page of the live list: the videos on air and, when there are any, the forecasts.
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVHeraldObjectModel.h"
#include "api/live/ZVLiveVideoModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hv {

class ZVLiveVideoListModel : public ZVBaseModel {
 public:
  std::int64_t count = 0, hasnext = 0, skip = 0, limit = 0;
  std::vector<ZVLiveVideoModel> followList;
  std::optional<std::vector<ZVHeraldObjectModel>> previewList;  // nothing when the reply has no forecast
};

}  // namespace hv
