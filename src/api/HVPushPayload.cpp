/*
 * Reads a push's JSON into typed fields without rejecting it: a missing or odd value falls back
 * field by field. The lookups accept a null parent, so nested keys need no checks in between.
 */
#include "api/HVPushPayload.h"

#include <array>
#include <utility>

#include "core/HVJson.h"

namespace hv {

namespace {

// A text or a number as its text; anything else is absent.
std::optional<std::string> scalarText(const json::value* value) {
  if (!value || !(value->is_string() || value->is_number())) return std::nullopt;
  return textOf(value);
}

// Unlike scalarText, this always yields a text, so an id sent as an object reads the same as a
// missing one.
std::string idText(const json::value* value) { return scalarText(value).value_or(textOf(nullptr)); }

HVPushPayload::Type typeOf(const json::value* value) {
  static constexpr std::array<std::pair<std::string_view, HVPushPayload::Type>, 5> kTypes{{
      {"Video", HVPushPayload::Type::Video},
      {"Forecast", HVPushPayload::Type::Forecast},
      {"Topic", HVPushPayload::Type::Topic},
      {"Article", HVPushPayload::Type::Article},
      {"Url", HVPushPayload::Type::Url},
  }};
  const std::string text = textOf(value);
  for (const auto& [name, type] : kTypes) {
    // The match is exact and case-sensitive: "video" gives Other.
    if (text == name) return type;
  }
  return HVPushPayload::Type::Other;
}

}  // namespace

HVPushPayload HVPushPayload::read(const json::value& payload) {
  HVPushPayload push;
  push.type = typeOf(hv_getObjectForKey(payload, "type"));
  const auto* alert = hv_getObjectForKey(hv_getObjectForKey(payload, "aps"), "alert");
  // An alert sent as an object rather than a text leaves the title empty.
  push.alert = alert && alert->is_string() ? std::string(alert->as_string()) : "";
  push.topicId = idText(hv_getObjectForKey(payload, "topicId"));
  push.articleId = scalarText(hv_getObjectForKey(payload, "articleId"));
  const auto* url = hv_getObjectForKey(payload, "url");
  if (url && url->is_string()) push.url = std::string(url->as_string());
  push.videoId = idText(hv_getObjectForKey(payload, "videoId"));
  return push;
}

}  // namespace hv
