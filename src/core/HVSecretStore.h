#pragma once
// Where secrets live instead of a platform keychain: the desktop's secret service, or a file
// only the user can read where none answers; tests install their own.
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

  // At start, before the session is read: the desktop's secret service when one answers on
  // the session bus, else the file store, said in a log line. Secrets a run without the
  // service left in the file move to it, except the session key, which stays there until the
  // session is sealed again under a key of the service (HVUserData). Leftovers of killed
  // writes of the file store go.
  static void chooseAtStart();
  // The file store while another store is in use (what a run without it kept); else nothing.
  static HVSecretStore* previousStore();
};

}  // namespace hv
