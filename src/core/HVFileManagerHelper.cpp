#include "core/HVFileManagerHelper.h"

#include "core/HVPaths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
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

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> HVFileManagerHelper::writeNewFile(const std::filesystem::path& folder,
                                                                       const std::string& stem,
                                                                       const std::string& extension,
                                                                       std::string_view bytes) {
  // Written whole under a hidden name first, then linked to its own name in one step: whoever lists the folder
  // never finds half a file, and a name taken meanwhile is never overwritten.
  std::string temporary = (folder / ".new-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::nullopt;
  const bool written = writeAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  std::optional<std::filesystem::path> named;
  constexpr int kAttempts = 1000;
  for (int n = 0; written && closed && n < kAttempts; ++n) {
    std::string name = stem;
    if (n > 0) name.append("_").append(std::to_string(n));
    const auto path = folder / name.append(extension);
    if (::link(temporary.c_str(), path.c_str()) == 0) {
      named = path;
      break;
    }
    if (errno != EEXIST) break;
  }
  ::unlink(temporary.c_str());
  return named;
}

}  // namespace hv
