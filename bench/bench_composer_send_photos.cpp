// Nine camera photos of 4,032×3,024 through the send's picture step (the upload's JPEGs, at most 800 wide,
// quality 0.7), against a bare program that loads each with QImage, scales it to 800 wide and saves a JPEG at 70.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "composer/HVSendTopicHelper.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 9;

// A camera-sized photo with grain, so the JPEG holds detail as a real one does.
QImage cameraPhoto(int i) {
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

// The photos, made once and kept between runs.
std::vector<fs::path> photos() {
  const auto folder = fs::temp_directory_path() / "hv-bench-camera-photos";
  std::vector<fs::path> files;
  for (int i = 0; i < kPhotos; ++i) files.push_back(folder / ("IMG_" + std::to_string(i) + ".jpg"));
  if (fs::exists(folder / "done")) return files;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < kPhotos; ++i) cameraPhoto(i).save(QString::fromStdString(files[i].string()), "JPG", 92);
  std::ofstream(folder / "done");
  return files;
}

void BM_SendPictureStep(benchmark::State& state) {
  std::vector<ui::PhotoAsset> assets;
  for (const auto& file : photos()) assets.emplace_back(file, file.filename().string());
  for (auto _ : state) {
    const auto data = hv::HVSendTopicHelper::photoData(assets);
    if (!data || data->size() != assets.size()) {
      state.SkipWithError("a photo did not convert");
      return;
    }
    benchmark::DoNotOptimize(data->front().data());
  }
}
BENCHMARK(BM_SendPictureStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLoadScaleSave(benchmark::State& state) {
  const auto files = photos();
  for (auto _ : state) {
    for (const auto& file : files) {
      const QImage photo(QString::fromStdString(file.string()));
      const QImage small = photo.scaledToWidth(800, Qt::SmoothTransformation);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!small.save(&buffer, "JPG", 70)) {
        state.SkipWithError("a photo did not save");
        return;
      }
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_BareLoadScaleSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv, {{"BM_SendPictureStep/real_time", "BM_BareLoadScaleSave/real_time"}});
}
