/*
 * Lets threads share one connection by holding a lock while a block runs. inTransaction keeps that
 * lock from BEGIN to COMMIT or ROLLBACK, so no other thread's block falls in between.
 */
#include "core/HVDatabaseQueue.h"

#include "core/HVLog.h"

namespace hv {

HVDatabaseQueue::HVDatabaseQueue(const std::optional<std::filesystem::path>& path) : path_(path), database_(path) {}

void HVDatabaseQueue::inDatabase(const std::function<void(HVDatabase&)>& block) {
  std::lock_guard lock(mutex_);
  block(database_);
}

bool HVDatabaseQueue::inTransaction(const std::function<void(HVDatabase&, bool& rollback)>& block) {
  std::lock_guard lock(mutex_);
  // Taking the write lock at the start lets a busy file be waited for instead of failing midway.
  if (!database_.executeUpdate("BEGIN IMMEDIATE")) {
    HVLog::line("Database transaction not begun, nothing stored: " + database_.lastErrorMessage());
    return false;
  }
  bool rollback = false;
  try {
    block(database_, rollback);
  } catch (...) {
    // Without this the connection would stay inside the transaction and the next BEGIN would fail.
    database_.executeUpdate("ROLLBACK");
    throw;
  }
  if (rollback) {
    HVLog::line("Database transaction rolled back, nothing stored: " + database_.lastErrorMessage());
  } else if (database_.executeUpdate("COMMIT")) {
    return true;
  } else {
    HVLog::line("Database transaction not committed, nothing stored: " + database_.lastErrorMessage());
  }
  // A COMMIT that fails can leave the transaction open, so this path ends it as well.
  database_.executeUpdate("ROLLBACK");
  return false;
}

}  // namespace hv
