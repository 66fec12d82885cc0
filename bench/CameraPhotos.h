#pragma once
// Camera-sized photos (4,032×3,024 JPEGs with grain, so they hold detail as real ones do), drawn once into a
// temporary folder and kept between runs.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hvbench {

inline QImage cameraPhoto(int i) {
  QImage photo(4032, 3024, QImage::Format_RGB32);
  QPainter painter(&photo);
  QLinearGradient sky(0, 0, 4032, 3024);
  sky.setColorAt(0, QColor::fromHsv(i * 40 % 360, 120, 240));
  sky.setColorAt(1, QColor::fromHsv((i * 40 + 180) % 360, 200, 90));
  painter.fillRect(photo.rect(), sky);
  painter.setBrush(QColor::fromHsv(i * 70 % 360, 180, 200));
  for (int k = 0; k < 12; ++k) painter.drawEllipse(300 * k, 200 + 150 * (k % 5), 900, 700);
  painter.end();
  QRandomGenerator grain(static_cast<quint32>(i));
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) line[x] ^= grain.generate() & 0x0f0f0f;
  }
  return photo;
}

// The folder's photos, oldest first: each file's time is a minute after the one before.
inline std::vector<std::filesystem::path> cameraPhotos(int count) {
  namespace fs = std::filesystem;
  const auto folder = fs::temp_directory_path() / ("hv-bench-camera-photos-" + std::to_string(count));
  std::vector<fs::path> files;
  for (int i = 0; i < count; ++i) files.push_back(folder / ("IMG_" + std::to_string(1000 + i) + ".jpg"));
  if (fs::exists(folder / "done")) return files;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (int i = 0; i < count; ++i) {
    cameraPhoto(i).save(QString::fromStdString(files[i].string()), "JPG", 92);
    fs::last_write_time(files[i], start + std::chrono::minutes(i));
  }
  std::ofstream(folder / "done");
  return files;
}

}  // namespace hvbench
