#pragma once
// The result of every private-message read.

#include "api/HVBaseModel.h"
#include "api/HVMsgUserInfoModel.h"
#include "api/HVPmModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVMsgListModel : HVBaseModel {
  std::shared_ptr<HVMsgUserInfoModel> userInfoModel;
  std::vector<std::shared_ptr<HVPmModel>> pmList;
  std::optional<std::vector<std::shared_ptr<HVMsgModel>>> msgList;  // only for reads from the local table
};

}  // namespace hv
