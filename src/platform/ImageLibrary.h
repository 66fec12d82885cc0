#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace ui {

// The pictures the app ships, by file name, from resources/images. A PNG is used as it is; an SVG of the same
// base name is rendered at scale 2. A name with no picture yields a visible placeholder and is remembered,
// so a test can list every name the code asked for that has no picture.
class ImageLibrary {
 public:
  static ImageLibrary& shared();
  explicit ImageLibrary(std::filesystem::path folder);

  Image imageNamed(std::string_view name);
  bool hasImageNamed(std::string_view name);
  std::set<std::string> missingNames() const;
  const std::filesystem::path& folder() const { return folder_; }
  // The base name a file name refers to: "a_n.png" and "a_n.png.png" are both "a_n".
  static std::string baseName(std::string_view name);
  // Names come from servers too: one naming a path ("/", "\\", "..") is refused, never looked up.
  static bool isPlainName(std::string_view name);
  static Image placeholder(Size size = {24, 24});

 private:
  Image load(const std::string& base) const;
  // The picture kept for the base name, read on first use; nullptr when the folder has none. Under mutex_.
  const Image* cachedOrLoaded(const std::string& base);

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::map<std::string, Image> cache_;
  std::set<std::string> missing_;  // asked for by imageNamed and drawn as the placeholder
  std::set<std::string> absent_;   // found absent by hasImageNamed alone
};

}  // namespace ui
