#include "core/HVSecretStore.h"

#include "core/HVFileSecretStore.h"
#include "core/HVPaths.h"

#include <atomic>

namespace hv {
namespace {

HVSecretStore& fileStore() {
  static HVFileSecretStore store([] { return HVPaths::keychainDirectory(); });
  return store;
}

std::atomic<HVSecretStore*>& installed() {
  static std::atomic<HVSecretStore*> store{nullptr};
  return store;
}

}  // namespace

HVSecretStore& HVSecretStore::instance() {
  HVSecretStore* store = installed().load(std::memory_order_acquire);
  return store ? *store : fileStore();
}

void HVSecretStore::setInstance(HVSecretStore* store) { installed().store(store, std::memory_order_release); }

}  // namespace hv
