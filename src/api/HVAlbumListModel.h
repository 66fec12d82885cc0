#pragma once
// A page of albums.

#include "api/HVAlbumModel.h"
#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVAlbumListModel : HVBaseModel {
  std::optional<std::vector<HVAlbumModel>> albumList;
};

}  // namespace hv
