#pragma once
#include "api/HVBaseModel.h"
#include "api/HVModuleModel.h"
#include "api/HVNavigationModel.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace hv {

// The site's layout: bottom tabs and the pages they open. Read-only once published,
// except for the few fields screens set on models they display.
class HVConfigModel : public HVBaseModel {
 public:
  std::shared_ptr<HVNavigationModel> navigationModel;  // present after every successful parse
  HVModuleList moduleList;
  bool isShowMessagelist = false;

  std::shared_ptr<HVModuleModel> getModuleModelWithId(std::int32_t moduleId) const;
  // Components of the given type in the first module with the id; empty when none.
  HVComponentList getComponentArrayWithId(std::int32_t moduleId, std::string_view componentType) const;
  // Matches in the list and below; a match's own children are not searched.
  static HVComponentList getComponentArrayWithList(const HVComponentList& list, std::string_view componentType);
  bool componentModuleWithId(std::int32_t moduleId, std::string_view componentType) const;
  // Whether messages live in a tab of their own; the tabs are those of the app's current
  // configuration, which the caller passes.
  bool navigationHaveMessageModule(const HVNavigationModel& currentNavigation) const;

 private:
  static void collectComponents(const HVComponentList& list, std::string_view componentType, HVComponentList& found);
};

}  // namespace hv
