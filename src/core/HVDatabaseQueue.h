#pragma once
#include "core/HVDatabase.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

namespace hv {

// One connection on which blocks run one at a time, from any thread. The connection
// closes when the queue goes.
class HVDatabaseQueue {
 public:
  explicit HVDatabaseQueue(const std::optional<std::filesystem::path>& path);

  const std::optional<std::filesystem::path>& path() const { return path_; }
  bool isOpen() const { return database_.isOpen(); }

  void inDatabase(const std::function<void(HVDatabase&)>& block);
  // Runs the block inside a transaction that it may ask to roll back by setting the flag;
  // true when the work was committed. A block that throws is rolled back.
  bool inTransaction(const std::function<void(HVDatabase&, bool& rollback)>& block);

 private:
  const std::optional<std::filesystem::path> path_;
  std::recursive_mutex mutex_;  // a block may call back into its own queue without a deadlock
  HVDatabase database_;
};

}  // namespace hv
