#include "core/HVCache.h"

#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVJson.h"

#include <filesystem>
#include <mutex>

namespace hv {
namespace {

constexpr const char* kFolder = "ListCaches";

std::optional<std::filesystem::path> cacheFile(int dataType, const std::optional<std::string>& dataKey) {
  auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath(kFolder);
  if (!folder) return std::nullopt;
  return *folder / HVCache::fileName(dataType, dataKey);
}

// A file that is missing, broken or not a map reads as an empty map.
boost::json::object readMap(const std::filesystem::path& file) {
  auto bytes = HVAtomicFile::read(file);
  if (!bytes) return {};
  auto value = parseJson(*bytes);
  if (!value || !value->is_object()) return {};
  return std::move(value->get_object());
}

// Saves are read-modify-write; one lock keeps two threads from losing each other's entry.
std::mutex& saveMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string HVCache::entryName(int dataType, const std::optional<std::string>& dataKey) {
  std::string name = std::to_string(dataType);
  if (dataKey) name += "_" + *dataKey;
  return name;
}

std::string HVCache::fileName(int dataType, const std::optional<std::string>& dataKey) {
  std::string name = "data_";
  for (char c : entryName(dataType, dataKey)) {
    switch (c) {
      case '%': name += "%25"; break;
      case '/': name += "%2F"; break;
      case '\0': name += "%00"; break;
      default: name += c;
    }
  }
  return name + ".plist";
}

void HVCache::saveCacheWithData(const boost::json::object* data, int dataType,
                                const std::optional<std::string>& dataKey) {
  auto file = cacheFile(dataType, dataKey);
  if (!file) return;
  std::lock_guard lock(saveMutex());
  auto map = readMap(*file);
  if (data) map[entryName(dataType, dataKey)] = *data;
  HVAtomicFile::write(*file, prettyJson(map));
}

std::optional<boost::json::object> HVCache::getCacheWidthDataType(int dataType,
                                                                  const std::optional<std::string>& dataKey) {
  auto file = cacheFile(dataType, dataKey);
  if (!file) return std::nullopt;
  auto map = readMap(*file);
  const auto* entry = map.if_contains(entryName(dataType, dataKey));
  if (!entry || !entry->is_object()) return std::nullopt;
  return entry->get_object();
}

void HVCache::clearCache() {
  if (auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath(kFolder)) {
    HVFileManagerHelper::removeDirectoryAtPath(*folder);
  }
}

}  // namespace hv
