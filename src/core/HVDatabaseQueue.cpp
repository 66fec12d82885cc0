#include "core/HVDatabaseQueue.h"

namespace hv {

HVDatabaseQueue::HVDatabaseQueue(const std::optional<std::filesystem::path>& path) : path_(path), database_(path) {}

void HVDatabaseQueue::inDatabase(const std::function<void(HVDatabase&)>& block) {
  std::lock_guard lock(mutex_);
  block(database_);
}

bool HVDatabaseQueue::inTransaction(const std::function<void(HVDatabase&, bool& rollback)>& block) {
  std::lock_guard lock(mutex_);
  // Taking the write lock at the start lets a busy file be waited for instead of failing midway.
  if (!database_.executeUpdate("BEGIN IMMEDIATE")) return false;
  bool rollback = false;
  try {
    block(database_, rollback);
  } catch (...) {
    database_.executeUpdate("ROLLBACK");
    throw;
  }
  if (!rollback && database_.executeUpdate("COMMIT")) return true;
  database_.executeUpdate("ROLLBACK");
  return false;
}

}  // namespace hv
