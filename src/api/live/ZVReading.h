#pragma once
// How live replies are read: texts and numbers as sent, flags and integers by the shared rules,
// and a JSON null, a list or a map where a text belongs reads as absent.
#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// The text of a field: a text unchanged, a number as its decimal text, anything else empty.
std::string zvText(const boost::json::object& map, std::string_view key);
bool zvFlag(const boost::json::object& map, std::string_view key);
std::int64_t zvInteger(const boost::json::object& map, std::string_view key);
// The value's elements that are maps, in order; nothing else of a list (or a non-list) counts.
std::vector<const boost::json::object*> zvObjects(const boost::json::object& map, std::string_view key);
// The map under the key; an empty one when it is absent or no map.
const boost::json::object& zvObject(const boost::json::object& map, std::string_view key);

}  // namespace hv
