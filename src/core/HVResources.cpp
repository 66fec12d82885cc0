/*
 * Finds the resource folder and reads JSON from it. The folder set for tests wins over
 * HV_RESOURCES_DIR in the environment, which wins over the path compiled in under the same name.
 * The choice is made again for every path.
 */
#include "core/HVResources.h"
#include "core/HVResourcesDir.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"

#include <atomic>
#include <mutex>

namespace hv {
namespace {

std::mutex& directoryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::atomic<unsigned>& generation() {
  static std::atomic<unsigned> counter{0};
  return counter;
}

std::optional<std::filesystem::path>& directoryOverride() {
  static std::optional<std::filesystem::path> directory;
  return directory;
}

}  // namespace

std::filesystem::path HVResources::directory() {
  std::lock_guard lock(directoryMutex());
  if (directoryOverride()) return *directoryOverride();
  // An installed or moved build names its resource folder in the environment.
  if (const char* moved = std::getenv("HV_RESOURCES_DIR"); moved && *moved) return moved;
  return HV_RESOURCES_DIR;
}

std::filesystem::path HVResources::pathOf(std::string_view fileName) { return directory() / fileName; }

// Nothing is cached here, so each call reads the file again.
std::optional<boost::json::value> HVResources::readJson(std::string_view fileName) {
  auto bytes = HVAtomicFile::read(pathOf(fileName));
  if (!bytes) return std::nullopt;
  return parseJson(*bytes);
}

void HVResources::setDirectoryForTesting(std::optional<std::filesystem::path> directory) {
  std::lock_guard lock(directoryMutex());
  directoryOverride() = std::move(directory);
  // Counts every call, even one that sets the same folder again. A caller that keeps parsed data
  // can store the number and reload when it differs.
  ++generation();
}

unsigned HVResources::directoryGeneration() { return generation().load(); }

}  // namespace hv
