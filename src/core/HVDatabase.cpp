/*
 * Wraps one SQLite connection, where a null connection_ stands for a closed database and makes
 * each call fail softly. Updates and queries both pass through prepare, which applies the current
 * busy timeout, compiles the SQL and binds the values. executeUpdate then steps and finalises the
 * statement itself, while executeQuery hands it to the HVResultSet. The timeout setting is shared
 * by all connections, and each one remembers the value it last applied.
 */
#include "core/HVDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <type_traits>

namespace hv {
namespace {

// How long a connection waits for another one holding the file's lock.
constexpr int kBusyTimeoutMilliseconds = 5000;

std::atomic<int>& busyTimeout() {
  static std::atomic<int> milliseconds{kBusyTimeoutMilliseconds};
  return milliseconds;
}

bool bindValue(sqlite3_stmt* statement, int position, const HVSqlValue& value) {
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return sqlite3_bind_null(statement, position) == SQLITE_OK;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return sqlite3_bind_int64(statement, position, v) == SQLITE_OK;
        } else if constexpr (std::is_same_v<T, double>) {
          return sqlite3_bind_double(statement, position, v) == SQLITE_OK;
        } else {
          // SQLITE_TRANSIENT makes SQLite copy the text: a query is stepped after executeQuery has
          // returned, when the caller's values may be gone.
          return sqlite3_bind_text64(statement, position, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
                 SQLITE_OK;
        }
      },
      value.storage());
}

// The file exists, readable by the user only, before SQLite opens it; its journals take the
// same mode.
bool makePrivate(const std::filesystem::path& path) {
  // The mode given here counts only for a new file, so fchmod sets it on an existing one too.
  // Without O_TRUNC the content stays.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

bool onlyBlanksOrSemicolons(std::string_view rest) {
  return rest.find_first_not_of(" \t\r\n;") == std::string_view::npos;
}

}  // namespace

HVDatabase::HVDatabase(const std::optional<std::filesystem::path>& path) {
  if (!path || !makePrivate(*path)) return;
  if (sqlite3_open_v2(path->c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must be closed all the
    // same.
    sqlite3_close(connection_);
    connection_ = nullptr;
    return;
  }
}

void HVDatabase::setBusyTimeoutForTesting(std::optional<int> milliseconds) {
  busyTimeout() = milliseconds.value_or(kBusyTimeoutMilliseconds);
}

HVDatabase::~HVDatabase() {
  // With sqlite3_close_v2 a statement not yet finalised stays valid, and the connection is freed
  // after the last one.
  if (connection_) sqlite3_close_v2(connection_);
}

sqlite3_stmt* HVDatabase::prepare(std::string_view sql, const std::vector<HVSqlValue>& values) {
  if (!connection_) return nullptr;
  // A connection lives as long as the process, so the wait follows the setting when it changes.
  if (const int wait = busyTimeout().load(); wait != busyTimeoutApplied_) {
    sqlite3_busy_timeout(connection_, wait);
    busyTimeoutApplied_ = wait;
  }
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  // The length is passed because a string_view need not end in NUL. Blank SQL compiles without
  // error but gives no statement, hence the second test.
  if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK ||
      !statement) {
    return nullptr;
  }
  // What follows the first statement: "DELETE FROM a; " leaves a blank and passes, "DELETE FROM a;
  // DELETE FROM b" leaves the second statement and is refused.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  // SQLite would take a placeholder without a value as NULL, so the counts must agree before
  // anything runs.
  bool usable = onlyBlanksOrSemicolons(rest) &&
                sqlite3_bind_parameter_count(statement) == static_cast<int>(values.size());
  for (std::size_t i = 0; usable && i < values.size(); ++i) {
    // SQLite numbers placeholders from 1, the vector from 0.
    usable = bindValue(statement, static_cast<int>(i) + 1, values[i]);
  }
  if (!usable) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

bool HVDatabase::executeUpdate(std::string_view sql, const std::vector<HVSqlValue>& values) {
  sqlite3_stmt* statement = prepare(sql, values);
  if (!statement) return false;
  // Rows an update returns are stepped over; only reaching SQLITE_DONE counts as success.
  int step = SQLITE_ROW;
  while (step == SQLITE_ROW) step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return step == SQLITE_DONE;
}

HVResultSet HVDatabase::executeQuery(std::string_view sql, const std::vector<HVSqlValue>& values) {
  return HVResultSet(prepare(sql, values));
}

std::int64_t HVDatabase::lastInsertRowId() const { return connection_ ? sqlite3_last_insert_rowid(connection_) : 0; }

int HVDatabase::changes() const { return connection_ ? sqlite3_changes(connection_) : 0; }

std::string HVDatabase::lastErrorMessage() const {
  return connection_ ? sqlite3_errmsg(connection_) : "database is not open";
}

std::optional<std::string> HVDatabase::quoteIdentifier(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::string quoted = "\"";
  // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace hv
