#pragma once
#include <boost/json.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace hv {

// The build's resource files (the folder `resources/` of the source tree unless moved).
class HVResources {
 public:
  static std::filesystem::path directory();
  static std::filesystem::path pathOf(std::string_view fileName);
  // The parsed JSON of a resource file; nothing when it is missing or does not parse.
  static std::optional<boost::json::value> readJson(std::string_view fileName);

  // Test seam: another resource folder; nullopt returns to the build's folder.
  static void setDirectoryForTesting(std::optional<std::filesystem::path> directory);
  // Changes whenever the folder does, so what was read from the old one can be told apart cheaply.
  static unsigned directoryGeneration();
};

}  // namespace hv
