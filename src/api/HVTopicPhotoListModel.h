#pragma once
// A page of the picture wall.

#include "api/HVBaseModel.h"
#include "api/HVTopicModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVTopicPhotoListModel : HVBaseModel {
  std::optional<std::vector<std::shared_ptr<HVTopicModel>>> photoList;  // none when the page had no rows
};

}  // namespace hv
