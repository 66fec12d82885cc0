#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file in the same folder, are flushed to disk and then renamed over the target.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace hv {

class HVAtomicFile {
 public:
  // toKernel skips the waits for the disk, for files that can be made again (caches): the rename still never
  // shows a half-written file to a reader, but a power loss may leave the old or an empty file.
  enum class Flush { toDisk, toKernel };

  // Creates missing parent folders (private to the user). The file gets the given mode.
  static bool write(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600,
                    Flush flush = Flush::toDisk);
  // The whole file, or nothing when it is missing or unreadable.
  static std::optional<std::string> read(const std::filesystem::path& path);
  // Removes the temporary files that writes of `path` killed midway left beside it; call it
  // where no write of that file can be under way. How many went.
  static std::size_t removeLeftovers(const std::filesystem::path& path);
};

}  // namespace hv
