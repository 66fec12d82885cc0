#include "core/HVFileManagerHelper.h"

#include "core/HVPaths.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace hv {

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::libraryDirectory() / name);
}

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtDocumentsDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::documentsDirectory() / name);
}

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtTemporaryDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::temporaryDirectory() / name);
}

// Every folder the app makes is private to the user, parents included.
std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtPath(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  std::filesystem::path level;
  for (const auto& part : path) {
    level /= part;
    // Another thread may make a level in between; what counts is that it is there after.
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) break;
  }
  if (std::filesystem::is_directory(path, ec)) return path;
  return std::nullopt;
}

void HVFileManagerHelper::removeDirectoryAtPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace hv
