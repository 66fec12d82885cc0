#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace hv {

// The rows of one query, read one at a time. Lives inside the block that made it.
class HVResultSet {
 public:
  explicit HVResultSet(sqlite3_stmt* statement);  // takes ownership; nullptr is an empty result
  HVResultSet(HVResultSet&& other) noexcept;
  HVResultSet& operator=(HVResultSet&& other) noexcept;
  HVResultSet(const HVResultSet&) = delete;
  HVResultSet& operator=(const HVResultSet&) = delete;
  ~HVResultSet();

  // Steps to the next row; false at the end or on an error, after which the result is closed.
  bool next();

  int columnCount() const;
  std::string columnName(int index) const;
  // The position of a column by name (exact, else ignoring ASCII case); -1 when absent.
  int columnIndex(std::string_view name) const;

  // Values of the current row; NULL (or an unknown column) gives nothing for text and 0
  // or false otherwise. Numbers read as text give their decimal text.
  std::optional<std::string> textAt(int index) const;
  std::optional<std::string> text(std::string_view name) const;
  std::int32_t int32(std::string_view name) const;
  std::int64_t int64(std::string_view name) const;
  bool boolean(std::string_view name) const;

 private:
  void close();
  bool hasColumn(int index) const;

  sqlite3_stmt* statement_ = nullptr;
  bool onRow_ = false;
};

}  // namespace hv
