#pragma once
#include <QSize>
#include <filesystem>
#include <string>

#include "platform/Image.h"

namespace ui {

// One picture of the photo library. Its library address names it; two assets are the same asset when their
// addresses are. Decoding reads the file each time (the library caches thumbnails); both decodes turn the
// picture upright by its EXIF orientation and decode it already scaled, and answer a null image for a file that
// is not a picture or would not fit the decode budget.
class PhotoAsset {
 public:
  // Pixels a side of the square thumbnail, enough for a third of a phone's width at scale 2.
  static constexpr int kThumbnailPixels = 256;
  // The full-screen picture fits in this many pixels both ways, aspect kept, never enlarged.
  static constexpr int kFullScreenPixels = 1280;
  // Wider or taller pictures are refused before any pixel is read.
  static constexpr int kMaxSide = 16384;

  PhotoAsset() = default;
  PhotoAsset(std::filesystem::path file, std::string url);

  bool isNull() const { return url_.empty(); }
  const std::string& url() const { return url_; }
  const std::filesystem::path& file() const { return file_; }
  // The file's name without its folder, as a group lists it.
  std::string fileName() const { return file_.filename().string(); }

  // Decodes on the calling thread; the library runs them on its workers for the screens.
  Image thumbnail() const;
  Image fullScreenImage() const;
  friend bool operator==(const PhotoAsset& a, const PhotoAsset& b) { return a.url_ == b.url_; }

  // Decodes a picture file upright, scaled to fill (square crop) or to fit the box; counted when on the
  // main thread.
  static Image decode(const std::filesystem::path& file, QSize box, bool fillSquare);

 private:
  std::filesystem::path file_;
  std::string url_;
};

}  // namespace ui
