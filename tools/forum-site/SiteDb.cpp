/*
 * Wraps one SQLite connection so that callers hand in SQL with a JSON array and get JSON rows
 * back. query and run share prepared, which compiles the statement and binds the array by
 * position; query then turns every row it steps to into an object through column. A failed open,
 * prepare, bind or step becomes a std::runtime_error. Statements can also call site_address, which
 * reads base_ while they run, so a base set later applies from then on.
 */
#include "SiteDb.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace forumsite {
namespace {

// Finalizes the statement on every way out of a scope, exceptions included; sqlite3_close refuses
// to close a connection that still has statements.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The text comes from the connection's latest error, so call this before any other SQLite call
// replaces it.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The index counts from 1. Booleans become 1 or 0, and arrays and objects are stored as their JSON
// text.
void bind(sqlite3* db, sqlite3_stmt* statement, int index, const boost::json::value& value) {
  int result = SQLITE_OK;
  switch (value.kind()) {
    case boost::json::kind::null: result = sqlite3_bind_null(statement, index); break;
    case boost::json::kind::bool_: result = sqlite3_bind_int64(statement, index, value.get_bool() ? 1 : 0); break;
    case boost::json::kind::int64: result = sqlite3_bind_int64(statement, index, value.get_int64()); break;
    case boost::json::kind::uint64:
      result = sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.get_uint64()));
      break;
    case boost::json::kind::double_: result = sqlite3_bind_double(statement, index, value.get_double()); break;
    case boost::json::kind::string: {
      const auto& text = value.get_string();
      result = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const std::string text = boost::json::serialize(value);
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must: this local string is gone
      // before the statement is stepped.
      result = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  if (result != SQLITE_OK) fail(db, "bind");
}

Statement prepared(sqlite3* db, std::string_view sql, const boost::json::array& values) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) fail(db, "prepare");
  // Owned before binding starts, so a bind that throws still finalizes it.
  Statement statement(raw);
  for (std::size_t i = 0; i < values.size(); ++i) bind(db, raw, static_cast<int>(i + 1), values[i]);
  return statement;
}

boost::json::value column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, index);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, index);
    case SQLITE_NULL: return nullptr;
    default: {
      // The text call must come before the byte count, since it may convert the value. The
      // explicit length keeps NUL characters inside a text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return boost::json::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    }
  }
}

// site_address(text): a path of the site under its base.
void siteAddress(sqlite3_context* context, int, sqlite3_value** values) {
  const auto& base = *static_cast<const std::string*>(sqlite3_user_data(context));
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  // "/avatar/2.png" gets the base in front; NULL or a text without a leading slash goes back
  // unchanged.
  if (sqlite3_value_type(values[0]) != SQLITE_TEXT || !text || text[0] != '/') {
    sqlite3_result_value(context, values[0]);
    return;
  }
  const std::string address = base + text;
  sqlite3_result_text(context, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
}

}  // namespace

SiteDb::SiteDb(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle, which has to be closed, and its message must be
    // copied first. The destructor does not run when a constructor throws, so each failing path
    // closes the handle itself.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  // The site holds demo data: a commit survives the site's own crash, but a power cut may take the last ones.
  // Syncing every commit cost each site start hundreds of disk flushes while it seeded its tables.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("open " + file.string() + ": " + message);
  }
  // SQLite keeps the address of base_, not a copy; that is how setSiteBase takes effect without
  // registering again.
  if (sqlite3_create_function_v2(db_, "site_address", 1, SQLITE_UTF8, &base_, siteAddress, nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db_);
    throw std::runtime_error("site_address: out of memory");
  }
}

void SiteDb::setSiteBase(std::string base) {
  std::lock_guard lock(mutex_);
  base_ = std::move(base);
}

SiteDb::~SiteDb() { sqlite3_close(db_); }

void SiteDb::exec(std::string_view sql) {
  std::lock_guard lock(mutex_);
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, "exec");
}

std::vector<boost::json::object> SiteDb::query(std::string_view sql, const boost::json::array& values) {
  std::lock_guard lock(mutex_);
  Statement statement = prepared(db_, sql, values);
  std::vector<boost::json::object> rows;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    boost::json::object row;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
      row[sqlite3_column_name(statement.get(), i)] = column(statement.get(), i);
    }
    rows.push_back(std::move(row));
  }
  // The loop also ends on an error, so rows count as complete only after SQLITE_DONE.
  if (step != SQLITE_DONE) fail(db_, "query");
  return rows;
}

std::int64_t SiteDb::run(std::string_view sql, const boost::json::array& values) {
  std::lock_guard lock(mutex_);
  Statement statement = prepared(db_, sql, values);
  // A statement that yields a row, such as a SELECT, fails here. After a statement that inserts
  // nothing, the returned id is that of an earlier insert.
  if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(db_, "run");
  return sqlite3_last_insert_rowid(db_);
}

}  // namespace forumsite
