/*
 * Hands out one process-wide secret store. An atomic pointer holds the installed store and null
 * stands for the file store, so instance() has an answer even before chooseAtStart() has run.
 * chooseAtStart() clears leftovers from the file store first, then installs the desktop store if
 * it connects and moves the file's secrets into it.
 */
#include "core/HVSecretStore.h"

#include "core/HVDesktopSecretStore.h"
#include "core/HVFileSecretStore.h"
#include "core/HVLog.h"
#include "core/HVPaths.h"

#include <atomic>
#include <memory>
#include <string>

namespace hv {
namespace {

HVFileSecretStore& fileStore() {
  static HVFileSecretStore store([] { return HVPaths::keychainDirectory(); });
  return store;
}

constexpr std::string_view kSessionKey = "session.key";

void moveFileSecretsTo(HVSecretStore& store) {
  auto& file = fileStore();
  for (const auto& name : file.names()) {
    if (name == kSessionKey) continue;
    const auto secret = file.load(name);
    // The file's copy goes only after the save succeeded, so a refused save leaves the secret
    // where it was.
    if (secret && store.save(name, *secret)) file.remove(name);
  }
}

std::atomic<HVSecretStore*>& installedStore() {
  static std::atomic<HVSecretStore*> store{nullptr};
  return store;
}

}  // namespace

HVSecretStore& HVSecretStore::instance() {
  HVSecretStore* store = installedStore().load(std::memory_order_acquire);
  return store ? *store : fileStore();
}

void HVSecretStore::setInstance(HVSecretStore* store) { installedStore().store(store, std::memory_order_release); }

void HVSecretStore::chooseAtStart() {
  if (const auto removed = fileStore().removeLeftovers()) {
    HVLog::line("Removed " + std::to_string(removed) + " leftover secret file(s) of interrupted writes");
  }
  // Static because setInstance() keeps a bare pointer, and the store has to live on after this
  // call returns.
  static std::unique_ptr<HVDesktopSecretStore> desktop;
  desktop = HVDesktopSecretStore::connect();
  if (!desktop) {
    setInstance(nullptr);
    HVLog::line("No secret service answers on the session bus: secrets are kept in " +
                HVPaths::keychainDirectory().string());
    return;
  }
  setInstance(desktop.get());
  HVLog::line("Secrets are kept in the desktop's secret service");
  moveFileSecretsTo(*desktop);
}

HVSecretStore* HVSecretStore::previousStore() {
  HVSecretStore* file = &fileStore();
  return &instance() == file ? nullptr : file;
}

}  // namespace hv
