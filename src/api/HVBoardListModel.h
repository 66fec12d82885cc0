#pragma once
#include "api/HVBaseModel.h"
#include "api/HVBoardListCategoryModel.h"
#include "api/HVBoardListSplitAttentionItem.h"

#include <variant>
#include <vector>

namespace hv {

using HVBoardListSection = std::variant<HVBoardListCategoryModel, HVBoardListSplitAttentionItem>;

// The reply of the board list (request code 45): category sections, or the followed and
// recommended groups. Empty when the reply had no boards.
class HVBoardListModel : public HVBaseModel {
 public:
  std::vector<HVBoardListSection> boardList;
};

}  // namespace hv
