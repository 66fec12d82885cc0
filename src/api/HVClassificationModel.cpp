/*
 * Gives safe-to-index access to the field definitions of a form, building a fresh record on each
 * call.
 */
#include "api/HVClassificationModel.h"

#include "core/HVJson.h"

namespace hv {

namespace {

// A missing key and an explicit JSON null both become empty text; other values, such as the number
// 0 or false, are copied unchanged.
json::value valueOrEmptyText(const json::value* value) {
  if (!value || value->is_null()) return json::string();
  return *value;
}

}  // namespace

HVClassified HVClassificationModel::objectAtIndex(std::int64_t index) const {
  const json::value* definition = nullptr;
  if (index >= 0 && static_cast<std::uint64_t>(index) < classifiedList.size()) {
    definition = &classifiedList[static_cast<std::size_t>(index)];
  }
  const auto key = [&](std::string_view k) { return valueOrEmptyText(hv_getObjectForKey(definition, k)); };
  // Rules of another kind, such as an array or text, are replaced by an empty object.
  const auto* rules = hv_getObjectForKey(definition, "classifiedRules");
  return HVClassified(key("classifiedTop_id"), key("classifiedTitle"), key("classifiedName"), key("classifiedType"),
                      rules && rules->is_object() ? rules->get_object() : json::object(), key("required"),
                      key("unchangeable"));
}

}  // namespace hv
