#pragma once
#include <boost/json.hpp>

#include <optional>
#include <string>

namespace hv {

// Whole replies kept by data type (1 topic list, 2 portal list, 4 settings, 5 configuration,
// 6 board list, 7 custom module) and an optional key, one JSON file per entry in
// Library/ListCaches, so lists can show their last page before the server answers.
class HVCache {
 public:
  // Stores the map under the entry; without a map the file is rewritten unchanged.
  static void saveCacheWithData(const boost::json::object* data, int dataType, const std::optional<std::string>& dataKey);
  // The stored map, or nothing when never saved, cleared or unreadable.
  static std::optional<boost::json::object> getCacheWidthDataType(int dataType, const std::optional<std::string>& dataKey);
  // Removes every cached reply.
  static void clearCache();

  // "type" or "type_key": the key inside the file.
  static std::string entryName(int dataType, const std::optional<std::string>& dataKey);
  // "data_<entry>.plist" with "%", "/" and NUL written as %25, %2F and %00, so a key
  // from the server can never name a file outside the cache folder and two keys never
  // share a file. With the fixed prefix, the name is never "." or "..". A name too long for
  // the file system becomes "data_h_<SHA-256 of the entry in hex>.plist".
  static std::string fileName(int dataType, const std::optional<std::string>& dataKey);
};

}  // namespace hv
