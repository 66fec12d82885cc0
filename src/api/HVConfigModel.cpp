/*
 * Answers questions about the parsed layout by scanning its lists afresh on each call; no index is
 * kept, so a change to moduleList shows at once. Lookup by id gives the first match, and the
 * component searches start from the module it finds.
 */
#include "api/HVConfigModel.h"

#include "api/HVConfigConstants.h"

namespace hv {

namespace {

bool hasType(const HVComponentModel& component, std::string_view componentType) {
  return component.type && *component.type == componentType;
}

}  // namespace

std::shared_ptr<HVModuleModel> HVConfigModel::getModuleModelWithId(std::int32_t moduleId) const {
  // With duplicate ids the earliest module wins. The returned pointer shares the module with
  // moduleList, so a change made through it changes the layout.
  for (const auto& module : moduleList)
    if (module->moduleId == moduleId) return module;
  return nullptr;
}

HVComponentList HVConfigModel::getComponentArrayWithId(std::int32_t moduleId, std::string_view componentType) const {
  const auto module = getModuleModelWithId(moduleId);
  if (!module) return {};
  return getComponentArrayWithList(module->componentList, componentType);
}

HVComponentList HVConfigModel::getComponentArrayWithList(const HVComponentList& list, std::string_view componentType) {
  HVComponentList found;
  collectComponents(list, componentType, found);
  return found;
}

// One list for the whole walk: copying each level's finds upwards costs their depth each.
void HVConfigModel::collectComponents(const HVComponentList& list, std::string_view componentType,
                                      HVComponentList& found) {
  for (const auto& component : list) {
    // Finds come in depth-first order: searching [A(B), B] for B gives the nested one first.
    if (hasType(*component, componentType)) {
      found.push_back(component);
    } else {
      collectComponents(component->componentList, componentType, found);
    }
  }
}

bool HVConfigModel::componentModuleWithId(std::int32_t moduleId, std::string_view componentType) const {
  for (const auto& module : moduleList) {
    // A module with several components is passed over, so a later one with the same id may still
    // answer.
    if (module->moduleId != moduleId || module->componentList.size() != 1) continue;
    return hasType(*module->componentList.front(), componentType);
  }
  return false;
}

bool HVConfigModel::navigationHaveMessageModule(const HVNavigationModel& currentNavigation) const {
  for (const auto& item : currentNavigation.navigationItemList) {
    const auto module = getModuleModelWithId(item.moduleId);
    if (!module) continue;
    // The first tab with a top-level message list decides: beside another component it gives
    // false, even if a later tab holds one alone.
    for (const auto& component : module->componentList)
      if (hasType(*component, HVConfigComponentTypeMessagelist)) return module->componentList.size() == 1;
  }
  return false;
}

}  // namespace hv
