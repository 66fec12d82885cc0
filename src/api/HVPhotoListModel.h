#pragma once
// A page of photos.

#include "api/HVBaseModel.h"
#include "api/HVPhotoModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVPhotoListModel : HVBaseModel {
  std::optional<std::vector<HVPhotoModel>> photoList;
};

}  // namespace hv
