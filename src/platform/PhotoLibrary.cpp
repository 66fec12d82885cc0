#include "platform/PhotoLibrary.h"

#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <fstream>

namespace ui {

namespace {
constexpr std::string_view kAssetPrefix = "assets-library://asset/";
}

PhotoLibrary& PhotoLibrary::shared() {
  static PhotoLibrary library;
  return library;
}

PhotoLibrary::PhotoLibrary()
    : folder_(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString()) {}

void PhotoLibrary::writeImageToSavedPhotosAlbum(const Image& image, const std::function<void(bool)>& completion) {
  bool saved = false;
  if (!image.isNull()) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::filesystem::path path = folder_ / ("photo_" + std::to_string(stamp) + ".png");
    const std::string bytes = image.pngData();
    std::ofstream out(path, std::ios::binary);
    saved = !bytes.empty() && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).good();
  }
  if (completion) completion(saved);
}

std::optional<Image> PhotoLibrary::imageForAssetURL(const std::string& address) const {
  if (address.rfind(kAssetPrefix, 0) != 0) return std::nullopt;
  const std::string name = address.substr(kAssetPrefix.size());
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  const Image image = Image::fromFile((folder_ / name).string());
  if (image.isNull()) return std::nullopt;
  return image;
}

std::vector<std::filesystem::path> PhotoLibrary::savedPhotos() const {
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) photos.push_back(entry.path());
  std::sort(photos.begin(), photos.end());
  return photos;
}

std::vector<PhotoAsset> PhotoLibrary::assets() const {
  std::vector<PhotoAsset> pictures;
  for (const auto& path : savedPhotos()) {
    auto extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".png") pictures.emplace_back(path);
  }
  return pictures;
}

}  // namespace ui
