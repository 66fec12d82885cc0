#pragma once
#include <QImage>
#include <QSize>
#include <filesystem>
#include <string>
#include <vector>

// A photo library drawn for tests, the tour and benchmarks: a camera roll and three albums of numbered pictures
// with spread dates, names in Chinese and with "#", "%" and spaces, pictures turned by EXIF orientations 3, 6
// and 8, an empty album and broken files.
namespace ui::testing {

struct PhotoLibraryShape {
  int rollPhotos = 12;   // good pictures of the roll, the turned ones among them
  int albumPhotos = 3;   // pictures in each album
  QSize pixels{640, 480};
  bool brokenFiles = true;  // zero-byte, truncated, mislabelled and 30,000-pixel files, the oldest of the roll
};

struct GeneratedPhotoLibrary {
  std::filesystem::path folder;
  std::vector<std::string> roll;    // file names, oldest first, broken ones included
  std::vector<std::string> albums;  // albums holding pictures, by name
  std::string emptyAlbum;
  std::vector<std::string> broken;
  // The roll's pictures stored turned, with EXIF orientations 3, 6 and 8.
  std::string turned3, turned6, turned8;
};

GeneratedPhotoLibrary generatePhotoLibrary(const std::filesystem::path& folder, const PhotoLibraryShape& shape = {});

// Picture i: a colour of its own, its number, and a red band along its top edge that tells which way is up.
QImage drawPhoto(int index, QSize size);
// JPEG bytes of the upright picture stored turned, with the EXIF orientation (1, 3, 6 or 8) that turns it back.
std::string jpegWithOrientation(const QImage& upright, int orientation);

}  // namespace ui::testing
