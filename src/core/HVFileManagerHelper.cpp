#include "core/HVFileManagerHelper.h"

#include "core/HVPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hv {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::libraryDirectory() / name);
}

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtDocumentsDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::documentsDirectory() / name);
}

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtTemporaryDirectoryPath(std::string_view name) {
  return createDirectoryAtPath(HVPaths::temporaryDirectory() / name);
}

std::optional<std::filesystem::path> HVFileManagerHelper::createDirectoryAtPath(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  std::filesystem::create_directories(path, ec);
  // Another thread may have made it in between; what counts is that it is there now.
  if (std::filesystem::is_directory(path, ec)) return path;
  return std::nullopt;
}

void HVFileManagerHelper::removeDirectoryAtPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

bool HVFileManagerHelper::writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

std::optional<std::string> HVFileManagerHelper::readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace hv
