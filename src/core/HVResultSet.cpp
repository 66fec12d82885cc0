/*
 * Owns a prepared SQLite statement and reads its rows one at a time. next() must return true
 * before the getters have a row to read; they find their column by name and give nullopt, 0 or
 * false when there is none. The statement is finalized once, by close(), which runs at the end of
 * the rows, on assignment and on destruction.
 */
#include "core/HVResultSet.h"

#include <sqlite3.h>

#include <utility>

namespace hv {
namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

HVResultSet::HVResultSet(sqlite3_stmt* statement) : statement_(statement) {}

// The source is left without a statement, so it behaves like a finished set and its destructor
// finalizes nothing.
HVResultSet::HVResultSet(HVResultSet&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), onRow_(std::exchange(other.onRow_, false)) {}

HVResultSet& HVResultSet::operator=(HVResultSet&& other) noexcept {
  if (this != &other) {
    close();
    statement_ = std::exchange(other.statement_, nullptr);
    onRow_ = std::exchange(other.onRow_, false);
  }
  return *this;
}

HVResultSet::~HVResultSet() { close(); }

void HVResultSet::close() {
  if (statement_) sqlite3_finalize(statement_);
  statement_ = nullptr;
  onRow_ = false;
}

bool HVResultSet::next() {
  if (!statement_) return false;
  onRow_ = sqlite3_step(statement_) == SQLITE_ROW;
  // Finalizes as soon as no row comes back, so the statement does not linger until destruction. An
  // SQLite error ends the rows in the same way as the normal end, and the column names are gone
  // afterwards.
  if (!onRow_) close();
  return onRow_;
}

int HVResultSet::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

std::string HVResultSet::columnName(int index) const {
  const char* name = statement_ && index >= 0 && index < columnCount() ? sqlite3_column_name(statement_, index) : nullptr;
  return name ? name : "";
}

// An exact match anywhere beats one that differs in case. With columns "ID" and "id", asking for
// "id" gives 1, while "Id" matches neither exactly and gives 0.
int HVResultSet::columnIndex(std::string_view name) const {
  const int count = columnCount();
  for (int i = 0; i < count; ++i) {
    if (columnName(i) == name) return i;
  }
  for (int i = 0; i < count; ++i) {
    if (equalsIgnoringAsciiCase(columnName(i), name)) return i;
  }
  return -1;
}

// Also rejects the -1 of an unknown name, so the getters can pass on columnIndex() unchecked.
bool HVResultSet::hasColumn(int index) const { return onRow_ && index >= 0 && index < columnCount(); }

std::optional<std::string> HVResultSet::textAt(int index) const {
  if (!hasColumn(index) || sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
  // The text has to be fetched before its length, as fetching may convert the value and so change
  // its byte count. Using the length keeps text with embedded zero bytes whole.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  const int length = sqlite3_column_bytes(statement_, index);
  return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

std::optional<std::string> HVResultSet::text(std::string_view name) const { return textAt(columnIndex(name)); }

std::int32_t HVResultSet::int32(std::string_view name) const {
  const int index = columnIndex(name);
  // An SQL NULL also reads as 0; text() can tell the two apart.
  return hasColumn(index) ? sqlite3_column_int(statement_, index) : 0;
}

std::int64_t HVResultSet::int64(std::string_view name) const {
  const int index = columnIndex(name);
  return hasColumn(index) ? sqlite3_column_int64(statement_, index) : 0;
}

bool HVResultSet::boolean(std::string_view name) const { return int32(name) != 0; }

}  // namespace hv
