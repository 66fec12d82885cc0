/*
 * Turns one field of the server's form definition into the typed item an entry works on. Four
 * small readers take loosely typed JSON, where a number may come as a number or as text, and fall
 * back to an empty or absent result instead of failing. The conversion then writes a rule into the
 * item when it passes its check, so a bad value leaves the member's default standing.
 */
#include "composer/classified/ClassTopicPublisherItem.h"

#include <charconv>
#include <cmath>

namespace hv {

namespace {

namespace json = boost::json;

std::string ClassTopicPublisherItemText(const json::value* value) {
  if (!value) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_int64()) return std::to_string(value->get_int64());
  if (value->is_uint64()) return std::to_string(value->get_uint64());
  if (value->is_double()) return json::serialize(*value);
  return {};
}

// A number as a number or as decimal text; nothing for anything else.
std::optional<double> ClassTopicPublisherItemNumber(const json::value* value) {
  // The whole text must be one finite number: "12" gives 12, while "12px", an empty text and "inf"
  // give nothing.
  if (!value) return std::nullopt;
  if (value->is_number()) return value->to_number<double>();
  if (!value->is_string()) return std::nullopt;
  double number = 0;
  const auto text = value->get_string();
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// Besides a real boolean, a number other than 0 counts, also as text: "1" is true, "0" is false,
// and the word "true" is false because it is no number.
bool ClassTopicPublisherItemFlag(const json::value* value) {
  if (!value) return false;
  if (value->is_bool()) return value->get_bool();
  const auto number = ClassTopicPublisherItemNumber(value);
  return number && *number != 0;
}

std::vector<HVChoice> ClassTopicPublisherItemChoices(const json::value* value) {
  std::vector<HVChoice> choices;
  if (!value || !value->is_array()) return choices;
  // Elements that are no objects are skipped; a choice without a name or value stays, with an
  // empty text in its place.
  for (const auto& element : value->get_array()) {
    const auto* choice = element.if_object();
    if (!choice) continue;
    choices.push_back({ClassTopicPublisherItemText(choice->if_contains("name")),
                       ClassTopicPublisherItemText(choice->if_contains("value"))});
  }
  return choices;
}

}  // namespace

ClassTopicPublisherItem ClassTopicPublisherItem::from(const HVClassified& field, const std::string& sortId,
                                                      const std::string& boardId) {
  ClassTopicPublisherItem item;
  item.classifiedTitle = ClassTopicPublisherItemText(&field.Title);
  item.classifiedName = ClassTopicPublisherItemText(&field.Name);
  const auto type = ClassTopicPublisherItemNumber(&field.Type);
  // Takes whole codes from 0 to 6: 3 or "3" is accepted, 2.5 and 7 leave -1.
  if (type && *type >= static_cast<double>(Text) && *type <= static_cast<double>(Image) && *type == std::floor(*type)) item.classifiedType = static_cast<int>(*type);
  item.required = ClassTopicPublisherItemFlag(&field.Required);
  item.classifeidTopId = sortId;
  item.boardId = boardId;
  const auto& rules = field.RuleDic;
  item.defaultContent = ClassTopicPublisherItemText(rules.if_contains("defaultvalue"));
  item.choices = ClassTopicPublisherItemChoices(rules.if_contains("choices"));
  // The bound keeps the cast to an integer defined; 12.7 becomes 12, and a length beyond the bound
  // leaves -1, so no limit.
  if (const auto length = ClassTopicPublisherItemNumber(rules.if_contains("maxlength"));
      length && std::abs(*length) < 1e9)
    item.maxLengh = static_cast<std::int64_t>(*length);
  item.maxNum = ClassTopicPublisherItemNumber(rules.if_contains("maxnum")).value_or(0);
  item.minNum = ClassTopicPublisherItemNumber(rules.if_contains("minnum")).value_or(0);
  item.isNumber = ClassTopicPublisherItemFlag(rules.if_contains("isnumber"));
  item.isDate = ClassTopicPublisherItemFlag(rules.if_contains("isdate"));
  return item;
}

}  // namespace hv
