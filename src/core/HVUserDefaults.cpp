/*
 * Answers preference lookups from three places: the secret store for the two credential keys, the
 * values read from the JSON file, and defaults registered in memory. The file is read at first use
 * and written whole after a change. One mutex guards the values, and the credential branches of
 * the setters return before taking it.
 */
#include "core/HVUserDefaults.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/HVSecretStore.h"

namespace hv {
namespace {

bool isSecretKey(std::string_view key) {
  return key == HVUserDefaults::kZVUserToken || key == HVUserDefaults::kZVUserSecret;
}

std::string secretName(std::string_view key) { return "defaults." + std::string(key); }

std::filesystem::path defaultsFile() { return HVPaths::configDirectory() / "userdefaults.json"; }

}  // namespace

std::string HVUserDefaults::msgUserListKey(std::string_view uid) { return std::string(uid) + "_msg_userlist"; }

HVUserDefaults& HVUserDefaults::standardUserDefaults() {
  static HVUserDefaults defaults;
  return defaults;
}

// Callers hold mutex_. The flag is set before the read, so a missing or unreadable file counts as
// empty and is not tried again at each lookup.
void HVUserDefaults::loadIfNeeded() const {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  const auto bytes = HVAtomicFile::read(defaultsFile());
  auto parsed = bytes ? parseJson(*bytes) : std::nullopt;
  if (parsed && parsed->is_object()) values_ = std::move(parsed->as_object());
}

// Writes all of values_, so loadIfNeeded() must have run before, or the file's other entries would
// be lost. Mode 0600 leaves access to the owner alone.
void HVUserDefaults::persist() const { HVAtomicFile::write(defaultsFile(), prettyJson(values_), 0600); }

std::optional<boost::json::value> HVUserDefaults::objectForKey(std::string_view key) const {
  if (isSecretKey(key)) {
    // A credential the secret store does not have falls through to the lookups below, so a
    // registered default can still answer.
    if (auto secret = HVSecretStore::instance().load(secretName(key))) return boost::json::value(*secret);
  }
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (const auto* value = values_.if_contains(key)) return *value;
  if (const auto* value = registered_.if_contains(key)) return *value;
  return std::nullopt;
}

std::optional<std::string> HVUserDefaults::stringForKey(std::string_view key) const {
  const auto value = objectForKey(key);
  // There is no conversion: a stored number 5 gives nothing here, though integerForKey() can read
  // it.
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

std::int64_t HVUserDefaults::integerForKey(std::string_view key) const {
  const auto value = objectForKey(key);
  return value ? integerOf(&*value) : 0;
}

void HVUserDefaults::setObject(const boost::json::value& value, std::string_view key) {
  if (isSecretKey(key)) {
    HVSecretStore::instance().save(secretName(key), textOf(&value));
    return;
  }
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (const auto* stored = values_.if_contains(key); stored && *stored == value) return;  // no disk wait
  values_[key] = value;
  persist();
}

void HVUserDefaults::removeObjectForKey(std::string_view key) {
  if (isSecretKey(key)) {
    HVSecretStore::instance().remove(secretName(key));
    return;
  }
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  // Only an entry that existed costs a write. A registered default under the key answers again
  // afterwards.
  if (values_.erase(key) != 0) persist();
}

void HVUserDefaults::registerDefaults(const boost::json::object& defaults) {
  std::lock_guard lock(mutex_);
  // Registering a key a second time replaces its earlier default.
  for (const auto& entry : defaults) registered_[entry.key()] = entry.value();
}

void HVUserDefaults::resetForTesting() {
  auto& defaults = standardUserDefaults();
  std::lock_guard lock(defaults.mutex_);
  defaults.loaded_ = false;
  defaults.values_.clear();
  defaults.registered_.clear();
}

}  // namespace hv
