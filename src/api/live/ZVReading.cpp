/*
 * Looks fields up in a live reply's JSON object and gives an empty text, list or map when the key
 * is missing or holds another type. The list and map readers hand out pointers and references into
 * the reply itself, so the reply must outlive them.
 */
#include "api/live/ZVReading.h"

#include "core/HVJson.h"

namespace hv {

std::string zvText(const boost::json::object& map, std::string_view key) {
  const auto* value = map.if_contains(key);
  if (!value) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_number()) return numberText(*value);
  return {};
}

bool zvFlag(const boost::json::object& map, std::string_view key) { return booleanOf(map.if_contains(key)); }

std::int64_t zvInteger(const boost::json::object& map, std::string_view key) {
  return integerOf(map.if_contains(key));
}

std::vector<const boost::json::object*> zvObjects(const boost::json::object& map, std::string_view key) {
  std::vector<const boost::json::object*> objects;
  const auto* value = map.if_contains(key);
  if (!value || !value->is_array()) return objects;
  for (const auto& element : value->get_array()) {
    if (element.is_object()) objects.push_back(&element.get_object());
  }
  return objects;
}

const boost::json::object& zvObject(const boost::json::object& map, std::string_view key) {
  // Shared by every call that finds no map, so the returned reference stays valid and a caller can
  // go on reading fields, each of which then reads as absent.
  static const boost::json::object kEmpty;
  const auto* value = map.if_contains(key);
  return value && value->is_object() ? value->get_object() : kEmpty;
}

}  // namespace hv
