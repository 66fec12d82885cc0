#pragma once
#include "api/HVBoardListTableItem.h"

#include <string>
#include <vector>

namespace hv {

// The group of followed boards, or of recommended boards, on the split board screen.
struct HVBoardListSplitAttentionItem {
  bool isMyAttention = false;
  bool hasMyAttention = false;  // on the recommended group, when a followed group precedes it
  std::string sectionName;
  std::vector<HVBoardListTableItem> boardListArr;
};

}  // namespace hv
