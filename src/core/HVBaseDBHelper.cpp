#include "core/HVBaseDBHelper.h"

#include "core/HVFileManagerHelper.h"

#include <sys/stat.h>

#include <mutex>

namespace hv {
namespace {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// Opening a connection costs more than most statements run on it, so the process keeps one per file. A file
// removed or replaced since (a new root, a cleared folder) gets a new connection; a failed open is not kept,
// so the next call tries again.
class SharedQueue {
 public:
  std::shared_ptr<HVDatabaseQueue> forPath(const std::optional<std::filesystem::path>& path) {
    if (!path) return std::make_shared<HVDatabaseQueue>(path);
    std::lock_guard lock(mutex_);
    if (queue_ && queue_->path() == path && identity_ && identityOf(*path) == identity_) return queue_;
    auto queue = std::make_shared<HVDatabaseQueue>(path);
    if (!queue->isOpen()) return queue;
    queue_ = queue;
    identity_ = identityOf(*path);
    return queue_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<HVDatabaseQueue> queue_;
  std::optional<FileIdentity> identity_;
};

}  // namespace

std::optional<std::filesystem::path> HVBaseDBHelper::databasePath() {
  auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("db");
  if (!folder) return std::nullopt;
  return *folder / "hvforum.sqlite";
}

std::shared_ptr<HVDatabaseQueue> HVBaseDBHelper::getDatabaseQueue() const { return helperGetDatabaseQueue(); }

std::shared_ptr<HVDatabaseQueue> HVBaseDBHelper::helperGetDatabaseQueue() {
  static SharedQueue shared;
  return shared.forPath(databasePath());
}

boost::json::object HVBaseDBHelper::convertDictionaryWithRs(const HVResultSet& rs) const {
  boost::json::object row;
  for (int i = 0; i < rs.columnCount(); ++i) {
    if (auto value = rs.textAt(i)) row[rs.columnName(i)] = *value;
  }
  return row;
}

}  // namespace hv
