#pragma once
#include "api/HVComponentModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// One page of the app.
struct HVModuleModel {
  std::optional<std::string> type;
  std::int32_t moduleId = 0;
  std::optional<std::string> style;
  std::optional<std::string> title;
  std::optional<std::string> icon;
  int iconType = 0;
  HVComponentList leftTopbarList;
  bool centerTopBarArrowIcon = false;  // set by screens that build their own bar
  HVComponentList rightTopbarList;
  HVComponentList componentList;
  std::shared_ptr<HVExtParamsModel> extParams;  // only on modules a screen builds
};

using HVModuleList = std::vector<std::shared_ptr<HVModuleModel>>;

}  // namespace hv
