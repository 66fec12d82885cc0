// Frames of a scrolled table of text-and-picture rows, headless: the time of one frame (move the offset, lay out
// the rows that came into view, draw the table) for 1,000, 10,000 and 100,000 rows. Only the rows in view have
// cells, so the time per frame should not grow with the number of rows.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"

namespace {

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

constexpr double kRowHeight = 72;

class PictureCell : public TableViewCell {
 public:
  PictureCell() : TableViewCell("PictureCell") {
    picture = new ui::ImageView(ui::Rect{10, 10, 52, 52});
    title = new ui::Label(ui::Rect{72, 10, 238, 22});
    detail = new ui::Label(ui::Rect{72, 36, 238, 26});
    detail->setFont(ui::Font::systemFont(13));
    for (ui::View* v : std::vector<ui::View*>{picture, title, detail}) {
      contentView()->addSubview(v);
    }
  }
  ui::ImageView* picture;
  ui::Label* title;
  ui::Label* detail;
};

ui::Image thumbnail() {
  QImage pixels(104, 104, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(QColor(90, 140, 200));
  QPainter painter(&pixels);
  painter.fillRect(20, 20, 64, 64, QColor(240, 200, 80));
  return ui::Image(pixels, 2.0);
}

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Rows(int count) : count_(count), picture_(thumbnail()) {}
  int numberOfRowsInSection(TableView&, int) override { return count_; }
  std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) override { return kRowHeight; }
  TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
    auto* cell = static_cast<PictureCell*>(table.dequeueReusableCellWithIdentifier("PictureCell"));
    if (cell == nullptr) {
      cell = new PictureCell();
    }
    cell->picture->setImage(picture_);
    cell->title->setText("第 " + std::to_string(path.row) + " 帖 · 今日话题 Topic of the day");
    cell->detail->setText("回复 " + std::to_string(path.row % 97) + " · 浏览 " + std::to_string(path.row * 7 % 1000));
    return cell;
  }

 private:
  int count_;
  ui::Image picture_;
};

void BM_TableScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  const int rows = static_cast<int>(state.range(0));
  const bool draw = state.range(1) != 0;
  Rows source(rows);
  auto table = std::make_unique<TableView>(ui::Rect{0, 0, 320, 568});
  table->setDataSource(&source);
  table->setDelegate(&source);
  table->reloadData();
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  // Scroll through the middle of the list, where a list of any length looks alike.
  const double start = (rows / 2) * kRowHeight;
  double y = start;
  for (auto _ : state) {
    y += 13;  // a steady fling: a new row every few frames
    if (y > start + 200 * kRowHeight) {
      y = start;
    }
    table->setContentOffset({0, y});
    if (draw) {
      table->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["cells"] = static_cast<double>(table->visibleCells().size());
}
// Second argument: 1 draws each frame into a phone-sized picture at scale 2, 0 only scrolls and lays out.
BENCHMARK(BM_TableScrollFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"rows", "draw"})
    ->Unit(benchmark::kMicrosecond);

void BM_TableReload(benchmark::State& state) {
  ui::testing::ensureApplication();
  Rows source(static_cast<int>(state.range(0)));
  auto table = std::make_unique<TableView>(ui::Rect{0, 0, 320, 568});
  table->setDataSource(&source);
  table->setDelegate(&source);
  for (auto _ : state) {
    table->reloadData();
  }
}
BENCHMARK(BM_TableReload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
