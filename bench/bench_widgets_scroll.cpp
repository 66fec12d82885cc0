// Frames of the shared lists, headless at scale 2. A pull table of emoticon labels filled with the site's kind of
// texts against the same table of plain labels; the waterfall grid of two columns against a plain table of the
// same number of rows. Each frame moves the offset, fills what came into view and draws. The counters say how
// many rows were filled and how many full layouts the grid made while measured.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/testing/Testing.h"
#include "widgets/HVPullTableView.h"
#include "widgets/HVWaterFallView.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace {

constexpr double kRowHeight = 64;
constexpr const char* kSentences[] = {
    "大家好[微笑]",   "这个问题困扰我很久了[流泪]", "太棒了[鼓掌]",     "哈哈哈[大笑]",     "同意楼上的观点[强]",
    "路过看看[害羞]", "谢谢分享！[爱心]",           "有图有真相[偷笑]", "周末一起出来玩吧", "学到了，收藏一下"};

std::string siteText(int i) {
  return "第 " + std::to_string(i + 1) + " 帖 " + kSentences[i % 10] + " " + kSentences[(i * 7 + 3) % 10];
}

// A row holding one emoticon label, filled again on reuse.
class EmoticonCell : public ui::TableViewCell {
 public:
  EmoticonCell() : ui::TableViewCell("emoticon") {
    label_.setFont(ui::Font::systemFont(15));
    label_.setMaxWidth(296);
    label_.setFrameOrigin({12, 10});
  }
  void fill(const std::string& text) {
    label_.setText(text);
    label_.updateUI();
    if (label_.view()->superview() == nullptr) contentView()->addSubview(label_.view());
  }

 private:
  hv::ZLAttributedLabelEx label_;
};

class Rows : public ui::TableViewDataSource, public hv::PullTableViewDelegate {
 public:
  Rows(int count, bool emoticons) : emoticons_(emoticons) {
    for (int i = 0; i < count; ++i) texts_.push_back(siteText(i));
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(texts_.size()); }
  std::optional<double> pullTableViewHeightForRowAtIndexPath(hv::HVPullTableView&, const ui::IndexPath&) override {
    return kRowHeight;
  }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    ++filled;
    const std::string& text = texts_[static_cast<std::size_t>(path.row)];
    if (emoticons_) {
      auto* cell = dynamic_cast<EmoticonCell*>(table.dequeueReusableCellWithIdentifier("emoticon"));
      if (!cell) cell = new EmoticonCell();
      cell->fill(text);
      return cell;
    }
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) {
      cell = new ui::TableViewCell("plain");
      auto* label = new ui::Label({12, 10, 296, 44});
      label->setFont(ui::Font::systemFont(15));
      label->setNumberOfLines(0);
      label->setTag(1);
      cell->contentView()->addSubview(label);
    }
    static_cast<ui::Label*>(cell->contentView()->viewWithTag(1))->setText(text);
    return cell;
  }
  long filled = 0;

 private:
  std::vector<std::string> texts_;
  bool emoticons_;
};

QImage& frameImage() {
  static QImage frame = [] {
    QImage image(640, 1136, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    return image;
  }();
  return frame;
}

// Scrolls 13 points a frame over at most 8,000 points of the middle of the content, then starts again.
template <class Scroller>
void scrollFrames(benchmark::State& state, Scroller& view) {
  const double room = std::max(0.0, view.contentSize().height - view.h());
  const double span = std::min(8000.0, room);
  const double start = (room - span) / 2;
  double y = start;
  for (auto _ : state) {
    y += 13;
    if (y > start + span) y = start;
    view.setContentOffset({0, y});
    view.render(&frameImage(), QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frameImage().constBits());
  }
}

// Arguments: rows, kind (0 emoticon labels, 1 plain labels).
void BM_PullTableFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  Rows rows(static_cast<int>(state.range(0)), state.range(1) == 0);
  hv::HVPullTableView table(ui::Rect{0, 0, 320, 568});
  table.setDataSource(&rows);
  table.setPullTableViewDelegate(&rows);
  table.reloadData();
  rows.filled = 0;
  scrollFrames(state, table);
  state.counters["rows_filled"] =
      benchmark::Counter(static_cast<double>(rows.filled), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PullTableFrame)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"rows", "kind"})
    ->Unit(benchmark::kMicrosecond);

class Tiles : public hv::WFCollectionViewDataSource {
 public:
  explicit Tiles(int count) : count_(count) {}
  int numberOfRowsInCollectionView(hv::WFCollectionView&) override { return count_; }
  double heightForRowAtIndex(hv::WFCollectionView& grid, int index) override {
    static constexpr double kRatios[] = {3.0 / 4, 4.0 / 3, 9.0 / 16, 2, 1};
    return grid.colWidth() * kRatios[index % 5];
  }
  // The wall's tiles: one picture each, filling and clipped, as the picture wall shows them once loaded.
  ui::View* cellForRowAtIndex(hv::WFCollectionView& grid, int index) override {
    auto* tile = dynamic_cast<ui::ImageView*>(grid.dequeueReusableViewForClass(typeid(ui::ImageView)));
    if (tile == nullptr) tile = new ui::ImageView();
    tile->setContentMode(ui::ContentMode::ScaleAspectFill);
    tile->setClipsToBounds(true);
    tile->setImage(pictures_[static_cast<std::size_t>(index % 2)]);
    return tile;
  }

 private:
  static ui::Image picture(const QColor& colour) {
    QImage pixels(320, 240, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(colour);
    return ui::Image(pixels, 1);
  }
  int count_;
  ui::Image pictures_[2] = {picture(QColor(30, 136, 229)), picture(QColor(67, 160, 71))};
};

// The plain table a grid is measured against: as many rows as the grid has items, of the grid's mean height.
class PlainRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit PlainRows(int count) : count_(count) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return count_; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 85; }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) cell = new ui::TableViewCell("plain");
    cell->setBackgroundColor(ui::Color::fromWhite(0.5 + 0.05 * (path.row % 8)));
    return cell;
  }

 private:
  int count_;
};

// Arguments: items, kind (0 the waterfall in two columns, 1 the plain table).
void BM_WaterfallFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  const int items = static_cast<int>(state.range(0));
  if (state.range(1) == 0) {
    Tiles tiles(items);
    hv::HVWaterFallView grid(ui::Rect{0, 0, 320, 568});
    grid.numColsPortrait = 2;
    grid.collectionViewDataSource = &tiles;
    grid.reloadData();
    const int before = grid.relayoutCount();
    scrollFrames(state, grid);
    state.counters["relayouts"] = grid.relayoutCount() - before;
    state.counters["items_shown"] = static_cast<double>(grid.visibleViews().size());
    state.counters["content_h"] = grid.contentSize().height;
    return;
  }
  PlainRows rows(items);
  ui::TableView table(ui::Rect{0, 0, 320, 568});
  table.setDataSource(&rows);
  table.setDelegate(&rows);
  table.reloadData();
  scrollFrames(state, table);
}
BENCHMARK(BM_WaterfallFrame)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"items", "kind"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_PullTableFrame/rows:200/kind:0", "BM_PullTableFrame/rows:200/kind:1"},
                                 {"BM_PullTableFrame/rows:2000/kind:0", "BM_PullTableFrame/rows:2000/kind:1"},
                                 {"BM_PullTableFrame/rows:2000/kind:0", "BM_PullTableFrame/rows:200/kind:0"},
                                 {"BM_WaterfallFrame/items:1000/kind:0", "BM_WaterfallFrame/items:1000/kind:1"},
                                 {"BM_WaterfallFrame/items:10000/kind:0", "BM_WaterfallFrame/items:10000/kind:1"},
                                 {"BM_WaterfallFrame/items:10000/kind:0", "BM_WaterfallFrame/items:1000/kind:0"}});
}
