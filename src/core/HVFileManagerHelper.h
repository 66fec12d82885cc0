#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace hv {

// Folder operations on the app's folders. Failures give nothing and never throw.
class HVFileManagerHelper {
 public:
  // The named folder inside Library (Documents, tmp), made with its parents when missing.
  static std::optional<std::filesystem::path> createDirectoryAtLibraryDirectoryPath(std::string_view name);
  static std::optional<std::filesystem::path> createDirectoryAtDocumentsDirectoryPath(std::string_view name);
  static std::optional<std::filesystem::path> createDirectoryAtTemporaryDirectoryPath(std::string_view name);

  // The path when something (folder or file) is already there or the folder could be made.
  static std::optional<std::filesystem::path> createDirectoryAtPath(const std::filesystem::path& path);
  // Removes whatever is at the path, contents included; errors are ignored.
  static void removeDirectoryAtPath(const std::filesystem::path& path);
};

}  // namespace hv
