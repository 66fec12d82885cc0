#pragma once
// A page of search results.

#include "api/HVBaseModel.h"
#include "api/HVSearchModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVSearchListModel : HVBaseModel {
  std::optional<std::vector<HVSearchModel>> searchList;  // none when the page had no results
};

}  // namespace hv
