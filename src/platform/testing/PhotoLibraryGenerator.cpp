/*
 * Draws numbered pictures, encodes them as JPEG in memory and writes them out, so that a test
 * knows the names, dates and orientations beforehand. Broken files come first, then the good
 * pictures of the roll, then the albums. One running date is carried through all these pictures,
 * which makes the order of writing the order of age. The returned names let a test find the
 * special pictures without repeating the rules that chose them.
 */
#include "platform/testing/PhotoLibraryGenerator.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>
#include <chrono>
#include <fstream>

namespace ui::testing {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string jpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes.toStdString();
}

// An APP1 segment holding one IFD entry: the orientation.
std::string exifSegment(int orientation) {
  const unsigned char tiff[] = {'M', 'M', 0, 42, 0, 0, 0, 8,                     // header, IFD at 8
                                0, 1,                                            // one entry
                                0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<unsigned char>(orientation), 0, 0,
                                0, 0, 0, 0};                                     // no next IFD
  // The length is given because the literal holds zero bytes, where a plain C string would end.
  std::string payload("Exif\0\0", 6);
  payload.append(reinterpret_cast<const char*>(tiff), sizeof tiff);
  // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 bytes of payload
  // give 34, written high byte first as 0 and 34.
  const std::size_t length = payload.size() + 2;
  std::string segment{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
  segment.append(payload);
  return segment;
}

// The start-of-frame segment's height and width, claimed larger than the data holds.
std::string withClaimedSize(std::string jpeg, int side) {
  // The search starts past the two-byte start-of-image marker, and the bound keeps i + 8 inside
  // the data. From the frame marker, two bytes of length and one of precision follow, so the
  // height is at i + 5 and the width at i + 7. A side of 30000 is written as 117 and 48.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == '\xFF' && (jpeg[i + 1] == '\xC0' || jpeg[i + 1] == '\xC2')) {
      jpeg[i + 5] = static_cast<char>(side >> 8);
      jpeg[i + 6] = static_cast<char>(side & 0xFF);
      jpeg[i + 7] = static_cast<char>(side >> 8);
      jpeg[i + 8] = static_cast<char>(side & 0xFF);
      break;
    }
  }
  return jpeg;
}

class Dates {
 public:
  explicit Dates(int total) : next_(fs::file_time_type::clock::now() - std::chrono::hours(24) * (total + 1)) {}
  // Each file a day newer than the one before.
  void stamp(const fs::path& path) {
    // A failure lands in ec instead of throwing; the file then keeps the time it was written, and
    // the date still moves on.
    std::error_code ec;
    fs::last_write_time(path, next_, ec);
    next_ += std::chrono::hours(24);
  }

 private:
  fs::file_time_type next_;
};

}  // namespace

QImage drawPhoto(int index, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // 47 shares no factor with 360, so the hues repeat only after 360 pictures.
  image.fill(QColor::fromHsv((index * 47) % 360, 90, 235));
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, size.width(), std::max(4, size.height() / 8)), QColor(220, 20, 20));
  QFont font = painter.font();
  font.setPixelSize(std::max(8, size.height() / 3));
  painter.setFont(font);
  painter.setPen(QColor(40, 40, 60));
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::number(index));
  return image;
}

std::string jpegWithOrientation(const QImage& upright, int orientation) {
  // The pixels are turned the opposite way to what the orientation asks of a viewer. Orientation 6
  // means a quarter turn clockwise for display, so the picture is stored turned by 270 degrees,
  // and the two add up to a full turn.
  const int turn = orientation == 3 ? 180 : orientation == 6 ? 270 : orientation == 8 ? 90 : 0;
  const std::string jpeg = jpegBytes(upright.transformed(QTransform().rotate(turn)));
  if (orientation == 1) return jpeg;
  // The segment goes directly behind the two-byte start marker, ahead of everything the encoder
  // wrote.
  return jpeg.substr(0, 2) + exifSegment(orientation) + jpeg.substr(2);
}

GeneratedPhotoLibrary generatePhotoLibrary(const fs::path& folder, const PhotoLibraryShape& shape) {
  GeneratedPhotoLibrary library;
  library.folder = folder;
  fs::create_directories(folder);
  Dates dates(shape.rollPhotos + 8);
  const auto add = [&](const std::string& name, const std::string& bytes) {
    writeFile(folder / name, bytes);
    dates.stamp(folder / name);
    library.roll.push_back(name);
  };
  if (shape.brokenFiles) {
    const std::string good = jpegBytes(drawPhoto(0, {64, 48}));
    const std::string jpg = ".jpg";
    library.broken = {"zero-byte" + jpg, "truncated" + jpg, "mislabelled" + jpg, "huge 30000" + jpg};
    add(library.broken[0], "");
    add(library.broken[1], good.substr(0, good.size() / 3));
    add(library.broken[2], "this is a note, not a picture\n");
    add(library.broken[3], withClaimedSize(good, 30000));
  }
  // The turned pictures sit early and second newest, so the newest three hold one.
  const int n = shape.rollPhotos;
  for (int i = 0; i < n; ++i) {
    // With 12 pictures, index 1 gets orientation 3, index 2 gets 8 and index 10 gets 6. The last
    // test wins where indexes meet: with four pictures index 2 gets 6, and turned8 stays empty.
    int orientation = 1;
    if (i == 1) orientation = 3;
    if (i == 2) orientation = 8;
    if (i == n - 2 && n > 3) orientation = 6;
    std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
    if (i % 5 == 3) name = "西湖 " + std::to_string(i) + ".jpg";
    if (i % 5 == 4) name = "#" + std::to_string(i) + " 100% 晴.jpg";
    // A quarter turn swaps the sides, so these are drawn transposed: 480 by 640 upright is stored
    // as 640 by 480, like the rest.
    QImage upright = drawPhoto(i + 1, orientation == 6 || orientation == 8 ? shape.pixels.transposed() : shape.pixels);
    add(name, jpegWithOrientation(upright, orientation));
    if (orientation == 3) library.turned3 = name;
    if (orientation == 6) library.turned6 = name;
    if (orientation == 8) library.turned8 = name;
  }
  library.albums = {"Screenshots", "家人 100%", "旅行 #1"};
  for (std::size_t a = 0; a < library.albums.size(); ++a) {
    const fs::path album = folder / library.albums[a];
    fs::create_directories(album);
    for (int i = 0; i < shape.albumPhotos; ++i) {
      const fs::path file = album / ("照片 " + std::to_string(i) + ".jpg");
      // The number drawn tells the album too: picture 1 of the second album shows 201.
      writeFile(file, jpegBytes(drawPhoto(100 * static_cast<int>(a + 1) + i, shape.pixels)));
      dates.stamp(file);
    }
  }
  library.emptyAlbum = "空相册";
  fs::create_directories(folder / library.emptyAlbum);
  // The folder holds a file but no picture, so a scan has to look at more than whether the folder
  // has entries.
  writeFile(folder / library.emptyAlbum / "notes.txt", "no pictures here\n");
  return library;
}

}  // namespace ui::testing
