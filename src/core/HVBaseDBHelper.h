#pragma once
#include "core/HVDatabaseQueue.h"
#include "core/HVResultSet.h"

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>

namespace hv {

// The shared part of the local database's table keepers: where the file lives
// (Library/db/hvforum.sqlite) and rows as maps. Every call gives the process's one queue on that file,
// whose blocks run one at a time from any thread.
class HVBaseDBHelper {
 public:
  virtual ~HVBaseDBHelper() = default;

  std::shared_ptr<HVDatabaseQueue> getDatabaseQueue() const;
  static std::shared_ptr<HVDatabaseQueue> helperGetDatabaseQueue();

  // The current row as column name -> value text; NULL columns add no key.
  boost::json::object convertDictionaryWithRs(const HVResultSet& rs) const;

  // The database file, its folder made when missing; nothing when the folder cannot be made.
  static std::optional<std::filesystem::path> databasePath();
};

}  // namespace hv
