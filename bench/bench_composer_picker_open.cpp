// The picker opened on a camera roll of 30 photos of 4,032×3,024 until every visible cell shows its thumbnail,
// then drawn at scale 2, cache cold (the library's thumbnails dropped before each opening) and warm. Against a
// bare program that lists the folder, decodes the same newest photos scaled with Qt's image reader on one thread
// and draws them in a grid of the same cells.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "CameraPhotos.h"
#include "RatioReporter.h"
#include "composer/photos/HVPhotoAlbumManger.h"
#include "composer/photos/HVPhotoAlbumViewCell.h"
#include "composer/photos/HVPhotoAlbumViewController.h"
#include "platform/PhotoLibrary.h"
#include "platform/QtMainThread.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "widgets/HVWaterFallView.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 30;
constexpr double kWidth = 320, kHeight = 568;
int visibleCells = 0;  // what the picker's opening showed, for the bare program to draw as many

QImage screenFrame() {
  QImage frame(static_cast<int>(kWidth * 2), static_cast<int>(kHeight * 2), QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

bool everyThumbnailShown(const hv::HVWaterFallView& grid) {
  if (grid.visibleViews().empty()) return false;
  return std::none_of(grid.visibleViews().begin(), grid.visibleViews().end(), [](const auto& entry) {
    const auto* cell = dynamic_cast<const hv::HVPhotoAlbumViewCell*>(entry.second);
    return cell && cell->isLoadingThumbnail();
  });
}

// One opening: the grid appears, the thumbnails land, the page is drawn. False when they did not all land.
bool openPicker(QImage& frame) {
  auto target = std::make_shared<ui::ViewController>();
  hv::HVPhotoAlbumManger picker(target.get(), nullptr, 5);
  auto grid = std::make_shared<hv::HVPhotoAlbumViewController>(&picker);
  auto* page = grid->view();
  page->setFrame({0, 0, kWidth, kHeight});
  grid->viewWillAppear(false);
  page->layoutIfNeeded();
  auto* cells = grid->waterFallView();
  if (!ui::testing::pumpUntil([cells] { return everyThumbnailShown(*cells); }, std::chrono::seconds(20))) return false;
  page->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
  visibleCells = static_cast<int>(cells->visibleViews().size());
  return true;
}

// Argument: cold (1: the library's thumbnails dropped before each opening).
void BM_PickerOpen(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, kWidth, kHeight});
  // The workers' thumbnails come back through the main thread's queue, as in the app.
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  const auto files = hvbench::cameraPhotos(kPhotos);
  ui::PhotoLibrary::shared().setFolder(files.front().parent_path());
  QImage frame = screenFrame();
  const bool cold = state.range(0) != 0;
  // Warm: one opening first fills the cache.
  if (!cold && !openPicker(frame)) {
    state.SkipWithError("the thumbnails did not all land");
    return;
  }
  const int decodesBefore = ui::PhotoLibrary::mainThreadDecodeCount();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      ui::PhotoLibrary::shared().clearCache();
      state.ResumeTiming();
    }
    if (!openPicker(frame)) {
      state.SkipWithError("the thumbnails did not all land");
      return;
    }
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["cells"] = visibleCells;
  state.counters["main_decodes"] = ui::PhotoLibrary::mainThreadDecodeCount() - decodesBefore;
}
BENCHMARK(BM_PickerOpen)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->UseRealTime();

// The newest `count` pictures of the folder, newest first.
std::vector<fs::path> newest(const fs::path& folder, int count) {
  std::vector<std::pair<fs::file_time_type, fs::path>> listed;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".jpg") listed.emplace_back(entry.last_write_time(), entry.path());
  }
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> files;
  for (int i = 0; i < count && i < static_cast<int>(listed.size()); ++i) files.push_back(listed[i].second);
  return files;
}

// A square thumbnail filling `side` pixels, decoded already scaled, its middle kept.
QImage squareThumbnail(const fs::path& file, int side) {
  QImageReader reader(QString::fromStdString(file.string()));
  const QSize stored = reader.size();
  const double scale = std::max(double(side) / stored.width(), double(side) / stored.height());
  reader.setScaledSize(QSize(static_cast<int>(std::lround(stored.width() * scale)),
                             static_cast<int>(std::lround(stored.height() * scale))));
  const QImage pixels = reader.read();
  return pixels.copy((pixels.width() - side) / 2, (pixels.height() - side) / 2, side, side);
}

void BM_BareListDecodeDraw(benchmark::State& state) {
  ui::testing::ensureApplication();
  const auto folder = hvbench::cameraPhotos(kPhotos).front().parent_path();
  if (visibleCells == 0) {
    state.SkipWithError("run with the picker's opening, which counts the cells to draw");
    return;
  }
  QImage frame = screenFrame();
  const double cell = (kWidth - 20) / 3.0;
  for (auto _ : state) {
    const auto files = newest(folder, visibleCells);
    QPainter painter(&frame);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
      const QRectF place(5 + (i % 3) * (cell + 5), 5 + (i / 3) * (cell + 5), cell, cell);
      painter.drawImage(place, squareThumbnail(files[files.size() - 1 - i], ui::PhotoAsset::kThumbnailPixels));
    }
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["cells"] = visibleCells;
}
BENCHMARK(BM_BareListDecodeDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_PickerOpen/cold:1/real_time", "BM_BareListDecodeDraw/real_time"},
                                 {"BM_PickerOpen/cold:0/real_time", "BM_BareListDecodeDraw/real_time"}});
}
