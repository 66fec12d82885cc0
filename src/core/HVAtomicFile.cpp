#include "core/HVAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "core/HVFileManagerHelper.h"

namespace hv {
namespace {

// The target's name behind a dot, then a dot: hidden and beside the target, so the rename stays
// on one file system. Appended, since GCC 12 warns falsely on "." + std::string.
std::string temporaryPrefix(const std::filesystem::path& path) {
  std::string prefix = ".";
  prefix += path.filename().string();
  prefix += '.';
  return prefix;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder entry itself reaches the disk.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool HVAtomicFile::write(const std::filesystem::path& path, std::string_view bytes, mode_t mode, Flush flush) {
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (!HVFileManagerHelper::createDirectoryAtPath(folder)) return false;
  std::string temp = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const bool toDisk = flush == Flush::toDisk;
  const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && (!toDisk || ::fsync(fd) == 0);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  if (toDisk) syncFolder(folder);
  return true;
}

std::size_t HVAtomicFile::removeLeftovers(const std::filesystem::path& path) {
  // mkstemp's names: the prefix, then six characters.
  const std::string prefix = temporaryPrefix(path);
  std::size_t removed = 0;
  std::error_code ec;
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const auto name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(ec) &&
        std::filesystem::remove(entry.path(), ec)) {
      ++removed;
    }
  }
  return removed;
}

// Read in one piece at the size the file has: a growing buffer held a large picture up to twice over.
std::optional<std::string> HVAtomicFile::read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const auto expected = std::filesystem::file_size(path, ec);
  std::string bytes(ec ? 0 : expected, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in) {  // the file grew meanwhile: the rest too
    std::ostringstream rest;
    rest << in.rdbuf();
    bytes += std::move(rest).str();
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace hv
