#pragma once
#include <filesystem>
#include <optional>

namespace hv {

// The app's own folders. Documents and Library live under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share), Caches and tmp under the cache folder
// ($XDG_CACHE_HOME, else ~/.cache), each in a folder named after the app.
// Nothing is created here; HVFileManagerHelper makes folders on demand.
class HVPaths {
 public:
  static std::filesystem::path documentsDirectory();
  static std::filesystem::path libraryDirectory();
  static std::filesystem::path cachesDirectory();
  static std::filesystem::path temporaryDirectory();
  // Secrets kept apart from Documents, so a lost Documents folder does not take them along.
  static std::filesystem::path keychainDirectory();
  // User preferences, under the user's config folder ($XDG_CONFIG_HOME, else ~/.config).
  static std::filesystem::path configDirectory();

  // Puts all four folders under one root (root/Documents, root/Library, root/Caches,
  // root/tmp, root/Keychain, root/Config); nullopt returns to the user's folders.
  static void setRootForTesting(std::optional<std::filesystem::path> root);
};

}  // namespace hv
