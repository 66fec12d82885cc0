// Frames of a scrolled topic list, headless at scale 2: each frame moves the offset, fills the rows that came
// into view through their row classes and draws the table. Against the platform's plain table of the same size
// and row heights in the same run. Pictures are not fetched (rows show their grey or placeholder).
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RatioReporter.h"
#include "ScrollFrames.h"
#include "api/HVComponentModel.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "topics/rows/HVTopicListTableViewCell.h"

namespace {

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

std::vector<hv::HVTopicModel> topics(int count) {
  std::vector<hv::HVTopicModel> list(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& t = list[static_cast<std::size_t>(i)];
    t.title = "第 " + std::to_string(i) + " 帖 · 今日话题，大家一起来聊聊";
    if (i % 2 == 0) t.subject = "谢谢分享！周末一起出来玩吧，天气不错";
    t.userNickName = "小明";
    t.lastReplyDate = "1700000000000";
    t.replies = std::to_string(i % 97);
    t.hits = std::to_string(i * 7 % 1000);
    t.essence = i % 9 == 0;
  }
  return list;
}

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  Rows(int count, int style) : topics_(topics(count)), style_(style) {
    model_.extParams = std::make_shared<hv::HVExtParamsModel>();
    for (const auto& t : topics_)
      heights_.push_back(style_ == 1 ? hv::HVTopicListCardCell::getTopicListCellHightWithItem(t, &model_)
                                     : hv::HVTopicListTableViewCell::getTopicListCellHightWithModel(t, &model_));
  }
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(topics_.size()); }
  std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& path) override {
    return heights_[static_cast<std::size_t>(path.row)];
  }
  TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
    const auto& topic = topics_[static_cast<std::size_t>(path.row)];
    if (style_ == 0) {
      auto* cell = dynamic_cast<hv::HVTopicListTableViewCell*>(table.dequeueReusableCellWithIdentifier("Flatcell"));
      if (!cell) cell = new hv::HVTopicListTableViewCell();
      cell->setItems(topic, &model_);
      return cell;
    }
    if (style_ == 1) {
      auto* cell = dynamic_cast<hv::HVTopicListCardCell*>(table.dequeueReusableCellWithIdentifier("cell"));
      if (!cell) cell = new hv::HVTopicListCardCell();
      cell->setItems(topic, &model_);
      return cell;
    }
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) cell = new TableViewCell("plain");
    cell->textLabel()->setText(topic.title.value_or(""));
    return cell;
  }

 private:
  std::vector<hv::HVTopicModel> topics_;
  std::vector<double> heights_;
  hv::HVComponentModel model_;
  int style_;
};

// Arguments: rows, style (0 flat, 1 card, 2 the platform's plain table with the flat rows' heights).
void BM_ListScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  const int rows = static_cast<int>(state.range(0));
  Rows source(rows, static_cast<int>(state.range(1)));
  auto table = std::make_unique<TableView>(ui::Rect{0, 0, 320, 568});
  table->setDataSource(&source);
  table->setDelegate(&source);
  table->reloadData();
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  const double start = table->contentSize().height / 2;
  double y = start;
  const auto before = hvbench::switches();
  for (auto _ : state) {
    y += 13;
    if (y > start + 8000) y = start;
    table->setContentOffset({0, y});
    table->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
  // Waits (the thread gave up the processor) tell a blocked frame from one only preempted on a busy machine.
  hvbench::countSwitchesSince(state, before);
}
BENCHMARK(BM_ListScrollFrame)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->ArgNames({"rows", "style"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_ListScrollFrame/rows:1000/style:0", "BM_ListScrollFrame/rows:1000/style:2"},
                                 {"BM_ListScrollFrame/rows:1000/style:1", "BM_ListScrollFrame/rows:1000/style:2"},
                                 {"BM_ListScrollFrame/rows:10000/style:0", "BM_ListScrollFrame/rows:10000/style:2"},
                                 {"BM_ListScrollFrame/rows:10000/style:1", "BM_ListScrollFrame/rows:10000/style:2"}});
}
