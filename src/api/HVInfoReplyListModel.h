#pragma once
// A page of an article's comments, or the reply to a new comment.

#include "api/HVBaseModel.h"
#include "api/HVInfoReplyMode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVInfoReplyListModel : HVBaseModel {
  std::vector<HVInfoReplyMode> replyListArr;
};

}  // namespace hv
