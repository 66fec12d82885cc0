#include "platform/PhotoAsset.h"

#include <algorithm>

namespace ui {

PhotoAsset::PhotoAsset(std::filesystem::path file)
    : file_(std::move(file)), url_("assets-library://asset/" + file_.filename().string()) {}

Image PhotoAsset::thumbnail() const {
  const Image image = Image::fromFile(file_.string());
  if (image.isNull()) return image;
  const Size size = image.size();
  const double side = std::min(size.width, size.height);
  const Image square = image.cropped({(size.width - side) / 2, (size.height - side) / 2, side, side});
  return square.redrawnToMaxWidth(kThumbnailSide);
}

Image PhotoAsset::fullScreenImage() const {
  const Image image = Image::fromFile(file_.string());
  return image.isNull() ? image : image.redrawnToMaxWidth(kFullScreenWidth);
}

}  // namespace ui
