#pragma once
// A page of nearby topics or users.

#include "api/HVBaseModel.h"
#include "api/HVSurroundTopicModel.h"
#include "api/HVSurroundUserModel.h"
#include <variant>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVSurroundListModel : HVBaseModel {
  std::optional<std::variant<std::vector<HVSurroundTopicModel>, std::vector<HVSurroundUserModel>>> surroundList;  // none when the page had no rows
};

}  // namespace hv
