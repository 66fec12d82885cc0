/*
 * Reads an update check's reply in stages: the base fields first, then the details, and those only
 * when the reply is a success whose "update" is an object. A reply that is not an object leaves
 * the model untouched.
 */
#include "api/HVUpdataModel.h"

#include "core/HVJson.h"

namespace hv {

namespace {

// Treats a JSON null like a missing key, so both helpers below fall back in either case.
const json::value* nonNull(const json::value* v) { return v && !v->is_null() ? v : nullptr; }

// Does not convert: a value sent as a string stays a string, and only a missing or null one gives
// the fallback.
json::value numberOr(const json::value* v, std::int64_t fallback) {
  const auto* value = nonNull(v);
  return value ? *value : json::value(fallback);
}

std::string updateText(const json::value* v) {
  const auto* value = nonNull(v);
  return value ? textOf(value) : std::string();
}

}  // namespace

void HVUpdataModel::parseUpdateWithDic(const json::value* reply) {
  if (!reply || !reply->is_object()) return;
  parseBaseDateWithDic(reply);
  if (!rs) return;
  const auto* update = hv_getObjectForKey(reply, "update");
  isUpdateApp = update && update->is_object();
  if (!isUpdateApp) return;
  const auto key = [&](std::string_view name) { return hv_getObjectForKey(update, name); };
  updateId = numberOr(key("id"), 0);
  appName = updateText(key("app_name"));
  type = numberOr(key("type"), 0);
  versionName = updateText(key("ver_name"));
  link = updateText(key("link"));
  appDescription = updateText(key("desc"));
  // The logo address sits beside "update" in the reply, not inside it.
  logoUrl = updateText(hv_getObjectForKey(reply, "logo_url"));
  showDetail = numberOr(key("show_detail"), -1);
  time = numberOr(key("time"), 0);
  size = numberOr(key("size"), 0);
}

}  // namespace hv
