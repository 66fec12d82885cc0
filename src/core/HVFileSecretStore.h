#pragma once
#include "core/HVSecretStore.h"

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hv {

// All secrets in one JSON map in a 0600 file inside a 0700 folder, replaced atomically on
// every change. A file that does not parse counts as empty rather than failing the app.
class HVFileSecretStore : public HVSecretStore {
 public:
  // The folder is asked for on every use, so a test root set later still applies.
  explicit HVFileSecretStore(std::function<std::filesystem::path()> folder);

  std::optional<std::string> load(std::string_view name) const override;
  bool save(std::string_view name, std::string_view secret) override;
  bool remove(std::string_view name) override;

  // Every name that holds a secret.
  std::vector<std::string> names() const;
  // Removes what killed writes of the file left behind (each a full copy of the secrets).
  std::size_t removeLeftovers();

 private:
  std::filesystem::path file() const;
  boost::json::object readAll() const;
  bool writeAll(const boost::json::object& secrets) const;

  std::function<std::filesystem::path()> folder_;
  mutable std::mutex mutex_;
};

}  // namespace hv
