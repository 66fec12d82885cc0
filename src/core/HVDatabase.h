#pragma once
#include "core/HVResultSet.h"
#include "core/HVSqlValue.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace hv {

// One SQLite connection. Statements are single statements with "?" placeholders; every
// value is bound, never written into the SQL text. Failures give false or an empty result.
class HVDatabase {
 public:
  // Opens (creating when missing) the file; without a path the database stays closed
  // and every statement fails.
  explicit HVDatabase(const std::optional<std::filesystem::path>& path);
  HVDatabase(const HVDatabase&) = delete;
  HVDatabase& operator=(const HVDatabase&) = delete;
  ~HVDatabase();

  bool isOpen() const { return connection_ != nullptr; }

  bool executeUpdate(std::string_view sql, const std::vector<HVSqlValue>& values = {});
  HVResultSet executeQuery(std::string_view sql, const std::vector<HVSqlValue>& values = {});

  std::int64_t lastInsertRowId() const;
  int changes() const;
  std::string lastErrorMessage() const;

  // A table or column name made from outside text (a user id, say) as a quoted identifier;
  // nothing when it is empty or holds NUL, which no quoting can carry.
  static std::optional<std::string> quoteIdentifier(std::string_view name);

  // How long every connection waits for a locked file from its next statement on; nothing restores the 5 s.
  static void setBusyTimeoutForTesting(std::optional<int> milliseconds);

 private:
  // A prepared and bound statement, or nullptr; SQL holding more than one statement is refused.
  sqlite3_stmt* prepare(std::string_view sql, const std::vector<HVSqlValue>& values);

  sqlite3* connection_ = nullptr;
  int busyTimeoutApplied_ = -1;
};

}  // namespace hv
