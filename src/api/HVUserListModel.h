#pragma once
// A page of a user list or of the @-list.

#include "api/HVAtUserModel.h"
#include "api/HVBaseModel.h"
#include "api/HVUserModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVUserListModel : HVBaseModel {
  std::vector<HVUserModel> userList;
  std::vector<HVAtUserModel> atList;
};

}  // namespace hv
