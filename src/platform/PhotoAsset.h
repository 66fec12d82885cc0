#pragma once
#include <filesystem>
#include <string>

#include "platform/Image.h"

namespace ui {

// One picture of the photo library: its library address names it; the thumbnail and the full-screen image are
// read from the file when asked.
class PhotoAsset {
 public:
  static constexpr double kThumbnailSide = 150;
  static constexpr double kFullScreenWidth = 1280;

  explicit PhotoAsset(std::filesystem::path file);
  // "assets-library://asset/<file name>", which the library resolves again.
  const std::string& url() const { return url_; }
  // A square of the picture's middle, kThumbnailSide pixels a side; null when the file is not a picture.
  Image thumbnail() const;
  // The picture at most kFullScreenWidth pixels wide, aspect kept.
  Image fullScreenImage() const;
  friend bool operator==(const PhotoAsset& a, const PhotoAsset& b) { return a.url_ == b.url_; }

 private:
  std::filesystem::path file_;
  std::string url_;
};

}  // namespace ui
