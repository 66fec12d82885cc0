/*
 * Looks each value up in the settings JSON when asked; a missing file, a missing key or a value
 * that is no string comes back as an empty string.
 */
#include "core/HVBuildSettings.h"

#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVResources.h"

namespace hv {

namespace {

std::optional<bool> testBuildOverride;

std::string setting(std::string_view key) {
  const auto settings = HVResources::readJson("Builtin-Settings.json");
  const auto* value = settings ? hv_getObjectForKey(*settings, key) : nullptr;
  return value && value->is_string() ? std::string(value->as_string()) : "";
}

}  // namespace

bool HVBuildSettings::isTestBuild() {
  if (testBuildOverride) return *testBuildOverride;
  const std::string prefix = setting("testBuildPrefix");
  // Every string starts with an empty prefix, so without the first check a missing setting would
  // turn every build into a test build.
  return !prefix.empty() && HVPackageInfo::bundleIdentifier().value_or("").starts_with(prefix);
}

std::string HVBuildSettings::linkScheme() { return setting("clientLinkScheme"); }

std::string HVBuildSettings::linkDomain() { return setting("clientLinkDomain"); }

void HVBuildSettings::setTestBuildForTesting(std::optional<bool> testBuild) { testBuildOverride = testBuild; }

}  // namespace hv
