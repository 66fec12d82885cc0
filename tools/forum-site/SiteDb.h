#pragma once
// The site's SQLite database, shared by the request threads: every call takes one lock,
// and values are always bound, never written into the statement.
#include <boost/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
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

  // The site's own address, which `site_address(text)` in a statement puts before a path of the site
  // ("/avatar/2.png"); other texts stay as stored. Paths are stored, so the data outlives the port.
  void setSiteBase(std::string base);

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
  std::string base_;
};

}  // namespace forumsite
