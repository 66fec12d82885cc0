// Nine camera photos of 4,032×3,024 through the send's picture step (the upload's JPEGs, at most 800 wide,
// quality 0.7), against a bare program that loads each with QImage, scales it to 800 wide and saves a JPEG at 70.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <vector>

#include "CameraPhotos.h"
#include "RatioReporter.h"
#include "composer/HVSendTopicHelper.h"

namespace {

constexpr int kPhotos = 9;

void BM_SendPictureStep(benchmark::State& state) {
  std::vector<ui::PhotoAsset> assets;
  for (const auto& file : hvbench::cameraPhotos(kPhotos)) assets.emplace_back(file, file.filename().string());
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
  const auto files = hvbench::cameraPhotos(kPhotos);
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
