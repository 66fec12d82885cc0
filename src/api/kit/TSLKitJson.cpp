/*
 * Reads reply fields leniently, so that parsers need no kind checks of their own: a missing key
 * gives the same empty text or null object as a value of the wrong kind.
 */
#include "api/kit/TSLKitJson.h"

#include <cmath>

#include "core/HVJson.h"

namespace hv {

std::string kitText(const boost::json::value* value) {
  if (!value) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_number()) return numberText(*value);
  return {};
}

std::string kitText(const boost::json::object& map, std::string_view key) { return kitText(map.if_contains(key)); }

std::int64_t kitInteger(const boost::json::object& map, std::string_view key) {
  return integerOf(map.if_contains(key));
}

double kitDouble(const boost::json::object& map, std::string_view key) {
  const double value = doubleOf(map.if_contains(key));
  // A NaN or an infinity becomes 0, so callers can compare and store the result as it is.
  return std::isfinite(value) ? value : 0;
}

const boost::json::object* kitObject(const boost::json::value* value) {
  return value && value->is_object() ? &value->get_object() : nullptr;
}

}  // namespace hv
