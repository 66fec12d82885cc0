/*
 * Carries the result of one notice request; a list without entries in the reply stays unset, not
 * empty.
 */
#pragma once
// A page of notices.

#include "api/HVBaseModel.h"
#include "api/HVFriendNoticeModel.h"
#include "api/HVReplyNoticeModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVNoticeListModel : HVBaseModel {
  std::optional<std::vector<HVReplyNoticeModel>> replyNoticeList;
  std::optional<std::vector<HVFriendNoticeModel>> friendNoticeList;
};

}  // namespace hv
