// Frames of the picker's album grid scrolled over a camera roll, headless at scale 2: each frame moves the
// offset, lets the thumbnails the workers decoded land, fills the cells that came into view and draws the grid.
// Against the platform's plain table with as many rows of the same height in the same run; 5,000 photos against
// 500. The counter "main_decodes" counts pictures decoded on the main thread: it should stay 0; "shown" and
// "waiting" count the grid's visible cells drawn with their thumbnail and still without it, per frame.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "ScrollFrames.h"
#include "composer/photos/HVPhotoAlbumManger.h"
#include "composer/photos/HVPhotoAlbumViewCell.h"
#include "composer/photos/HVPhotoAlbumViewController.h"
#include "core/MainThread.h"
#include "platform/PhotoLibrary.h"
#include "platform/QtMainThread.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"
#include "widgets/HVWaterFallView.h"

namespace {

namespace fs = std::filesystem;

// A camera roll of small drawn photos, made once per count.
fs::path library(int photos) {
  const auto folder = fs::temp_directory_path() / ("hv-bench-roll-" + std::to_string(photos));
  if (fs::exists(folder / "done")) return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < photos; ++i) {
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor::fromHsv(i * 37 % 360, 140, 230));
    QPainter painter(&photo);
    painter.drawEllipse(60 + i % 80, 40, 140, 140);
    painter.end();
    photo.save(QString::fromStdString((folder / ("IMG_" + std::to_string(i) + ".jpg")).string()), "JPG", 80);
  }
  std::ofstream(folder / "done");
  return folder;
}

class PlainRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  PlainRows(int rows, double height) : rows_(rows), height_(height) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return rows_; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return height_; }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) cell = new ui::TableViewCell("plain");
    cell->textLabel()->setText("IMG_" + std::to_string(path.row));
    return cell;
  }

 private:
  int rows_;
  double height_;
};

// The grid's visible cells that show their thumbnail and those still waiting for it.
struct CellCounts {
  long shown = 0, waiting = 0;

  void add(const hv::HVWaterFallView& grid) {
    for (const auto& entry : grid.visibleViews()) {
      const auto* cell = dynamic_cast<const hv::HVPhotoAlbumViewCell*>(entry.second);
      if (cell) ++(cell->isLoadingThumbnail() ? waiting : shown);
    }
  }
};

// Thumbnails the workers decoded land between frames through the main thread's queue, as in the app; no picture
// may decode on the main thread.
void scrollGrid(benchmark::State& state, ui::ScrollView& scrolled, ui::View& drawn,
                const hv::HVWaterFallView* grid = nullptr) {
  const int decodesBefore = ui::PhotoLibrary::mainThreadDecodeCount();
  CellCounts cells;
  hvbench::scrollBackFrames(state, scrolled, drawn, [&] {
    ui::testing::pumpEvents();
    if (grid) cells.add(*grid);
  });
  state.counters["main_decodes"] = ui::PhotoLibrary::mainThreadDecodeCount() - decodesBefore;
  if (!grid) return;
  state.counters["shown"] = benchmark::Counter(static_cast<double>(cells.shown), benchmark::Counter::kAvgIterations);
  state.counters["waiting"] =
      benchmark::Counter(static_cast<double>(cells.waiting), benchmark::Counter::kAvgIterations);
}

// Arguments: photos, plain (1: the platform's plain table with the grid's rows).
void BM_PhotoGridScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  const int photos = static_cast<int>(state.range(0));
  ui::PhotoLibrary::shared().setFolder(library(photos));
  if (state.range(1) != 0) {
    const double side = (320 - 20) / 3.0 + 5;
    PlainRows rows(static_cast<int>(std::ceil(photos / 3.0)), side);
    ui::TableView table(ui::Rect{0, 0, 320, 568});
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    scrollGrid(state, table, table);
    return;
  }
  auto target = std::make_shared<ui::ViewController>();
  hv::HVPhotoAlbumManger picker(target.get(), nullptr, 5);
  auto grid = std::make_shared<hv::HVPhotoAlbumViewController>(&picker);
  auto* page = grid->view();
  page->setFrame({0, 0, 320, 568});
  grid->viewWillAppear(false);
  if (grid->assets().size() != static_cast<std::size_t>(photos)) {
    state.SkipWithError("the camera roll did not list every photo");
    return;
  }
  scrollGrid(state, *grid->waterFallView(), *page, grid->waterFallView());
}
BENCHMARK(BM_PhotoGridScrollFrame)
    ->ArgsProduct({{500, 5000}, {0, 1}})
    ->ArgNames({"photos", "plain"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ui::testing::ensureApplication();
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  const int code = hvbench::runWithRatios(
      argc, argv,
      {{"BM_PhotoGridScrollFrame/photos:5000/plain:0", "BM_PhotoGridScrollFrame/photos:500/plain:0"},
       {"BM_PhotoGridScrollFrame/photos:500/plain:0", "BM_PhotoGridScrollFrame/photos:500/plain:1"},
       {"BM_PhotoGridScrollFrame/photos:5000/plain:0", "BM_PhotoGridScrollFrame/photos:5000/plain:1"}});
  hv::MainThread::setInstance(nullptr);
  return code;
}
