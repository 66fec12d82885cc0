/*
 * Turns a page's JSON description of its buttons into plain structs. from() reads the two fixed
 * buttons and the free list of pairs, the helpers above it settle which input is usable, and
 * moreValueNamed later searches the copied pairs.
 */
#include "web/bridge/HVPageButtons.h"

#include "core/HVJson.h"

namespace hv {
namespace {

std::string textField(const boost::json::value& map, std::string_view key) {
  const auto* value = hv_getObjectForKey(map, key);
  if (!value || !(value->is_string() || value->is_number())) return {};
  return textOf(value);
}

std::optional<HVPageButton> buttonOf(const boost::json::value& description, std::string_view key) {
  const auto* map = hv_getObjectForKey(description, key);
  // An empty object still makes a button, with empty texts; a missing or non-object value makes
  // none.
  if (!map || !map->is_object()) return std::nullopt;
  HVPageButton button;
  button.type = textField(*map, "type");
  button.title = textField(*map, "title");
  button.boardId = textField(*map, "boardId");
  button.boardName = textField(*map, "boardName");
  button.isTitle = booleanOf(hv_getObjectForKey(*map, "isTitle"));
  button.url = textField(*map, "url");
  return button;
}

}  // namespace

HVPageButtons HVPageButtons::from(const boost::json::value& description) {
  HVPageButtons buttons;
  buttons.button1 = buttonOf(description, "button1");
  buttons.button2 = buttonOf(description, "button2");
  const auto* more = hv_getObjectForKey(description, "more");
  if (more && more->is_array()) {
    for (const auto& entry : more->as_array()) {
      const auto* name = hv_getObjectForKey(entry, "name");
      const auto* value = hv_getObjectForKey(entry, "value");
      // Stricter than the button fields: both must be strings, so an entry whose value is the
      // number 2 is dropped. Duplicate names stay, in page order.
      if (name && name->is_string() && value && value->is_string()) {
        buttons.more.emplace_back(std::string(name->as_string()), std::string(value->as_string()));
      }
    }
  }
  return buttons;
}

std::optional<std::string> HVPageButtons::moreValueNamed(const std::string& name) const {
  for (const auto& [entryName, value] : more) {
    // An entry with an empty value answers an empty string, unlike the nullopt for an unknown
    // name.
    if (entryName == name) return value;
  }
  return std::nullopt;
}

}  // namespace hv
