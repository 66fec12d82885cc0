/*
 * Reads and parses the resource again on every call, so a change of resource folder shows at once;
 * a file that is missing or does not parse gives nullopt.
 */
#include "core/HVPackageInfo.h"

#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {

namespace {

std::optional<std::string> packageValue(std::string_view key) {
  const auto info = HVResources::readJson("Package-Info.json");
  return info ? textIfPresent(hv_getObjectForKey(*info, key)) : std::nullopt;
}

}  // namespace

std::optional<std::string> HVPackageInfo::bundleIdentifier() { return packageValue("bundleIdentifier"); }
std::optional<std::string> HVPackageInfo::displayName() { return packageValue("displayName"); }
std::optional<std::string> HVPackageInfo::buildVersion() { return packageValue("buildVersion"); }

}  // namespace hv
