#pragma once
// Where secrets live instead of a platform keychain. The process-wide store is a file only
// the user can read; tests and other platforms install their own.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVSecretStore {
 public:
  virtual ~HVSecretStore() = default;
  virtual std::optional<std::string> load(std::string_view name) const = 0;
  // Replaces any earlier secret of that name; false when it could not be kept.
  virtual bool save(std::string_view name, std::string_view secret) = 0;
  virtual bool remove(std::string_view name) = 0;

  // The file-backed store in HVPaths::keychainDirectory() unless another is installed.
  static HVSecretStore& instance();
  // The installed store must outlive its use; nullptr restores the file-backed one.
  static void setInstance(HVSecretStore* store);
};

}  // namespace hv
