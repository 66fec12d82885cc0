/*
 * Stores a JSON map under a name by handing its serialized text to HVSecretStore, and parses that
 * text again on load.
 */
#include "core/HVKeyChain.h"

#include "core/HVJson.h"
#include "core/HVLog.h"
#include "core/HVSecretStore.h"

#include <string>

namespace hv {

bool HVKeyChain::save(std::string_view name, const boost::json::object& data) {
  return HVSecretStore::instance().save(name, boost::json::serialize(data));
}

std::optional<boost::json::object> HVKeyChain::load(std::string_view name) {
  const auto stored = HVSecretStore::instance().load(name);
  if (!stored) return std::nullopt;
  auto parsed = parseJson(*stored);
  // Valid JSON of another kind, such as a list, is refused too. An absent item returned earlier,
  // without a log line.
  if (!parsed || !parsed->is_object()) {
    HVLog::line("Unarchive of " + std::string(name) + " failed: not a JSON map");
    return std::nullopt;
  }
  return std::move(parsed->as_object());
}

bool HVKeyChain::deleteItem(std::string_view name) { return HVSecretStore::instance().remove(name); }

}  // namespace hv
