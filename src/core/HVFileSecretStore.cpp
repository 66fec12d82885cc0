/*
 * Keeps named secrets as string members of one JSON object on disk, with no copy held in memory
 * between calls. Loading, saving, removing and listing take the mutex and then read the file
 * afresh; a change is made to that copy and the whole object written back under the same lock, so
 * two threads sharing a store cannot lose each other's change. The private helpers take no lock,
 * and must not, because the mutex is not recursive.
 */
#include "core/HVFileSecretStore.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"

namespace hv {

HVFileSecretStore::HVFileSecretStore(std::function<std::filesystem::path()> folder)
    : folder_(std::move(folder)) {}

std::filesystem::path HVFileSecretStore::file() const { return folder_() / "secrets.json"; }

boost::json::object HVFileSecretStore::readAll() const {
  const auto bytes = HVAtomicFile::read(file());
  if (!bytes) return {};
  auto parsed = parseJson(*bytes);
  if (!parsed || !parsed->is_object()) return {};
  return std::move(parsed->as_object());
}

bool HVFileSecretStore::writeAll(const boost::json::object& secrets) const {
  return HVAtomicFile::write(file(), boost::json::serialize(secrets), 0600);
}

std::optional<std::string> HVFileSecretStore::load(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto secrets = readAll();
  const auto* value = secrets.if_contains(name);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

bool HVFileSecretStore::save(std::string_view name, std::string_view secret) {
  std::lock_guard lock(mutex_);
  auto secrets = readAll();
  secrets[name] = secret;
  return writeAll(secrets);
}

bool HVFileSecretStore::remove(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto secrets = readAll();
  // A name that is not there counts as removed, so the file is not rewritten.
  if (secrets.erase(name) == 0) return true;
  return writeAll(secrets);
}

std::vector<std::string> HVFileSecretStore::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> found;
  for (const auto& [name, value] : readAll()) {
    if (value.is_string()) found.emplace_back(name);
  }
  return found;
}

std::size_t HVFileSecretStore::removeLeftovers() {
  std::lock_guard lock(mutex_);
  return HVAtomicFile::removeLeftovers(file());
}

}  // namespace hv
