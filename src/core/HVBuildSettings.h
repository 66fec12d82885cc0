#pragma once
#include <optional>
#include <string>

namespace hv {

// Build values the launch, push and update code read (resources/Builtin-Settings.json).
class HVBuildSettings {
 public:
  // A test build: its bundle identifier begins with the test-build prefix.
  static bool isTestBuild();
  // Deep links arrive under this scheme, their hosts ending in the link domain.
  static std::string linkScheme();
  static std::string linkDomain();

  static void setTestBuildForTesting(std::optional<bool> testBuild);
};

}  // namespace hv
