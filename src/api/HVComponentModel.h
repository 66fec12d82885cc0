#pragma once
#include "api/HVExtParamsModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// One block of a page, a top-bar button, or a child of another component.
struct HVComponentModel {
  std::optional<std::string> type;
  std::optional<std::string> title;
  std::optional<std::string> desc;
  std::optional<std::string> icon;
  std::optional<std::string> iconStyle;
  int iconType = 0;  // 0: the icon is a web address; 1: a bundled image name or none
  std::optional<std::string> style;
  float ratio = 0;  // set by the custom-page rows when they lay the block out
  std::vector<std::shared_ptr<HVComponentModel>> componentList;  // empty when it has no children
  std::shared_ptr<HVExtParamsModel> extParams;                   // present on every parsed component
};

using HVComponentList = std::vector<std::shared_ptr<HVComponentModel>>;

}  // namespace hv
