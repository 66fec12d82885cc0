#include "core/HVCache.h"

#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVJson.h"
#include "core/HVLog.h"

#include <openssl/sha.h>

#include <array>
#include <filesystem>
#include <mutex>

namespace hv {
namespace {

constexpr const char* kFolder = "ListCaches";
// File names stop at 255 bytes; the atomic writer adds a dot and seven characters.
constexpr std::size_t kLongestFileName = 240;

std::optional<std::filesystem::path> cacheFile(int dataType, const std::optional<std::string>& dataKey) {
  auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath(kFolder);
  if (!folder) return std::nullopt;
  return *folder / HVCache::fileName(dataType, dataKey);
}

// A file that is missing, broken or not a map reads as an empty map.
boost::json::object readCacheMap(const std::filesystem::path& file) {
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
  name += ".plist";
  if (name.size() <= kLongestFileName) return name;
  // Too long for a file name (with the writer's temporary suffix): the entry's digest names it.
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  const auto entry = entryName(dataType, dataKey);
  SHA256(reinterpret_cast<const unsigned char*>(entry.data()), entry.size(), digest.data());
  std::string hashed = "data_h_";
  for (const unsigned char byte : digest) {
    constexpr char kHex[] = "0123456789abcdef";
    hashed += kHex[byte >> 4];
    hashed += kHex[byte & 0x0F];
  }
  return hashed + ".plist";
}

void HVCache::saveCacheWithData(const boost::json::object* data, int dataType,
                                const std::optional<std::string>& dataKey) {
  auto file = cacheFile(dataType, dataKey);
  if (!file) return;
  std::lock_guard lock(saveMutex());
  auto map = readCacheMap(*file);
  const auto entry = entryName(dataType, dataKey);
  // A list asked again mostly comes back unchanged; rewriting it would cost a file replaced for nothing.
  if (const auto* kept = map.if_contains(entry); data && kept && *kept == *data) return;
  if (data) map[entry] = *data;
  // A lost cache costs one server round trip; waiting for the disk would hold back the rows it came with.
  if (!HVAtomicFile::write(*file, prettyJson(map), 0600, HVAtomicFile::Flush::toKernel))
    HVLog::line("Reply cache " + file->string() + " not written");
}

std::optional<boost::json::object> HVCache::getCacheWidthDataType(int dataType,
                                                                  const std::optional<std::string>& dataKey) {
  auto file = cacheFile(dataType, dataKey);
  if (!file) return std::nullopt;
  auto map = readCacheMap(*file);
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
