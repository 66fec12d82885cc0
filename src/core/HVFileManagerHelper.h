#pragma once
#include <filesystem>
#include <optional>
#include <string>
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
  // Writes the bytes to a new file in the folder named stem + extension, or stem + "_1", "_2" … + extension
  // when taken: named exclusively, so two writers in the same second never share a file, and only once
  // written whole. The path, or nothing when no file could be written whole.
  static std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder,
                                                           const std::string& stem, const std::string& extension,
                                                           std::string_view bytes);
};

}  // namespace hv
