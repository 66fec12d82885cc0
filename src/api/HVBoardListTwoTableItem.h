#pragma once
#include "api/HVBoardListTableItem.h"

namespace hv {

// Two boards shown side by side in one row.
struct HVBoardListTwoTableItem {
  HVBoardListTableItem leftItem;
  HVBoardListTableItem rightItem;
};

}  // namespace hv
