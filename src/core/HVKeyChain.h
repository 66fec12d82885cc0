#pragma once
// Named items holding a small JSON map, kept in the secret store in place of the platform
// keychain. The device identifier lives here so it outlives the Documents folder.
#include <boost/json.hpp>

#include <optional>
#include <string_view>

namespace hv {

class HVKeyChain {
 public:
  // Replaces any earlier item of that name.
  static bool save(std::string_view name, const boost::json::object& data);
  // Nothing when there is no item; an item that does not read back is logged and treated as absent.
  static std::optional<boost::json::object> load(std::string_view name);
  static bool deleteItem(std::string_view name);
};

}  // namespace hv
