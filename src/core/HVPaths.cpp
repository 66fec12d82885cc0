/*
 * Works out each folder's path from the environment on every call, unless a test root is set,
 * which takes precedence. Nothing is cached, so a change of either shows in the next call.
 */
#include "core/HVPaths.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace hv {
namespace {

constexpr const char* kAppFolder = "hvforum";

std::mutex& rootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& testRoot() {
  static std::optional<std::filesystem::path> root;
  return root;
}

// Returns a copy, so the lock is released before the path is built.
std::optional<std::filesystem::path> currentTestRoot() {
  std::lock_guard lock(rootMutex());
  return testRoot();
}

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path xdgFolder(const char* variable, const char* homeFallback) {
  // An unset, empty or relative value falls through to the home folder, and without a home to the
  // system's temporary folder.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  std::filesystem::path base = (home && *home) ? home : std::filesystem::temp_directory_path().string();
  return base / homeFallback;
}

// With HOME=/home/u and no XDG_DATA_HOME, "Documents" becomes
// /home/u/.local/share/hvforum/Documents; with test root /t it is /t/Documents.
std::filesystem::path folder(const char* name, const char* variable, const char* homeFallback) {
  if (auto root = currentTestRoot()) return *root / name;
  return xdgFolder(variable, homeFallback) / kAppFolder / name;
}

}  // namespace

std::filesystem::path HVPaths::documentsDirectory() {
  return folder("Documents", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path HVPaths::libraryDirectory() {
  return folder("Library", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path HVPaths::cachesDirectory() {
  return folder("Caches", "XDG_CACHE_HOME", ".cache");
}

std::filesystem::path HVPaths::temporaryDirectory() {
  return folder("tmp", "XDG_CACHE_HOME", ".cache");
}

std::filesystem::path HVPaths::keychainDirectory() {
  return folder("Keychain", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path HVPaths::configDirectory() {
  if (auto root = currentTestRoot()) return *root / "Config";
  // The app folder itself holds the preferences; the Config level exists just under a test root.
  return xdgFolder("XDG_CONFIG_HOME", ".config") / kAppFolder;
}

void HVPaths::setRootForTesting(std::optional<std::filesystem::path> root) {
  std::lock_guard lock(rootMutex());
  testRoot() = std::move(root);
}

}  // namespace hv
