#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/PhotoAsset.h"

namespace ui {

// The phone's photo album, standing in on the user's pictures folder: saved pictures are written there, and a
// library address "assets-library://asset/<file name>" names a picture in it. Tests point it at a folder of
// their own.
class PhotoLibrary {
 public:
  static PhotoLibrary& shared();

  // Writes the picture as PNG; the completion hears whether it was saved.
  void writeImageToSavedPhotosAlbum(const Image& image, const std::function<void(bool saved)>& completion);
  // The picture a library address names, or nothing (another scheme, a name that is not a plain file name,
  // no such file).
  std::optional<Image> imageForAssetURL(const std::string& address) const;
  std::vector<std::filesystem::path> savedPhotos() const;
  // The pictures of the folder (JPEG and PNG files), by file name.
  std::vector<PhotoAsset> assets() const;

  const std::filesystem::path& folder() const { return folder_; }
  void setFolderForTesting(std::filesystem::path folder) { folder_ = std::move(folder); }

 private:
  PhotoLibrary();
  std::filesystem::path folder_;
};

}  // namespace ui
