#pragma once
// The site's SQLite database, shared by the request threads: every call takes one lock,
// and values are always bound, never written into the statement.
#include <boost/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

struct sqlite3;

namespace forumsite {

class SiteDb {
 public:
  explicit SiteDb(const std::filesystem::path& file);
  ~SiteDb();
  SiteDb(const SiteDb&) = delete;
  SiteDb& operator=(const SiteDb&) = delete;

  // Runs statements without values (schema, seeding). Throws std::runtime_error on failure.
  void exec(std::string_view sql);
  // Rows as maps from column name to value (integer, real, text or null).
  std::vector<boost::json::object> query(std::string_view sql, const boost::json::array& values = {});
  // One statement; returns the row id of the last insert.
  std::int64_t run(std::string_view sql, const boost::json::array& values = {});

  // Runs `work` inside one transaction holding the lock; rolls back when it throws.
  template <class Work>
  void transaction(Work&& work) {
    std::lock_guard lock(mutex_);
    exec("BEGIN");
    try {
      work(*this);
      exec("COMMIT");
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
  }

 private:
  std::recursive_mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace forumsite
