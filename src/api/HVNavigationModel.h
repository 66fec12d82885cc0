/*
 * Holds the configured bottom tabs in their order, with an optional type text.
 */
#pragma once
#include "api/HVNavigationItemModel.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVNavigationModel {
  std::optional<std::string> type;
  std::vector<HVNavigationItemModel> navigationItemList;
};

}  // namespace hv
