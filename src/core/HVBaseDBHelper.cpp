#include "core/HVBaseDBHelper.h"

#include "core/HVFileManagerHelper.h"

namespace hv {

std::optional<std::filesystem::path> HVBaseDBHelper::databasePath() {
  auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("db");
  if (!folder) return std::nullopt;
  return *folder / "hvforum.sqlite";
}

std::shared_ptr<HVDatabaseQueue> HVBaseDBHelper::getDatabaseQueue() const { return helperGetDatabaseQueue(); }

std::shared_ptr<HVDatabaseQueue> HVBaseDBHelper::helperGetDatabaseQueue() {
  return std::make_shared<HVDatabaseQueue>(databasePath());
}

boost::json::object HVBaseDBHelper::convertDictionaryWithRs(const HVResultSet& rs) const {
  boost::json::object row;
  for (int i = 0; i < rs.columnCount(); ++i) {
    if (auto value = rs.textAt(i)) row[rs.columnName(i)] = *value;
  }
  return row;
}

}  // namespace hv
