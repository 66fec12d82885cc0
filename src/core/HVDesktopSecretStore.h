#pragma once
// Secrets kept by the desktop's secret service (the Secret Service API on the session bus),
// each under the attribute "name" of this app's schema in the default collection.
#include "core/HVSecretStore.h"

#include <memory>

namespace hv {

class HVDesktopSecretStore : public HVSecretStore {
 public:
  // A store when a secret service already runs on the desktop's running session bus and its default collection
  // is open, so no call can wait on a password dialog; nothing otherwise. Starts no bus and no service.
  static std::unique_ptr<HVDesktopSecretStore> connect();

  std::optional<std::string> load(std::string_view name) const override;
  bool save(std::string_view name, std::string_view secret) override;
  bool remove(std::string_view name) override;

 private:
  HVDesktopSecretStore() = default;
};

}  // namespace hv
