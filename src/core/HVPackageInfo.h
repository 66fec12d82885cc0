#pragma once
// What the application package says about itself: its identifier, the name shown to the
// user and the build version, from the build's resource `Package-Info.json`.
#include <optional>
#include <string>

namespace hv {

class HVPackageInfo {
 public:
  static std::optional<std::string> bundleIdentifier();
  static std::optional<std::string> displayName();
  static std::optional<std::string> buildVersion();
};

}  // namespace hv
