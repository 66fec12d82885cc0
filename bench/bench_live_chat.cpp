// Frames of a busy live chat, headless at scale 2: MESSAGE, JOIN and LOVE lines arrive at a steady rate for 20
// seconds of the test clock, bubbles fade in and out, hearts rise, and every 1/60 s frame is drawn. Against the
// platform's plain table showing the same lines, one row each, in the same run. The slowest frame after the
// first, and the first, are counters. A second case has 1,000 likes from other viewers arrive in one frame: the
// frame they arrive in and the slowest after it are counters, against a bare label counting them.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "live/ZVChatRoomMessageView.h"
#include "platform/AnimationClock.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 20 * 60;
const char* const kTexts[] = {"主播好！", "这个画面好清楚", "来自上海的问候，大家晚上好", "点个赞", "哈哈哈"};

hv::ZVChatMessageModel arrival(int n) {
  hv::ZVChatMessageModel line;
  const char* commands[] = {hv::ZVMessageCommandMessage, hv::ZVMessageCommandJoin, hv::ZVMessageCommandLove};
  line.command = commands[n % 3];
  line.name = "观众" + std::to_string(n % 40);
  line.content = line.command == hv::ZVMessageCommandJoin ? "来了...[20:15]" : kTexts[n % 5];
  line.userId = std::to_string(7000 + n);
  line.openId = std::to_string(100 + n % 40);
  line.icon = "video_detail_dianzan_icon" + std::to_string(n % 28 + 1);
  return line;
}

class PlainLines : public ui::TableViewDataSource {
 public:
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(lines.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) cell = new ui::TableViewCell("plain");
    cell->textLabel()->setText(lines[static_cast<std::size_t>(path.row)]);
    return cell;
  }
  std::vector<std::string> lines;
};

// Arguments: lines a second, plain (1: the plain table).
void BM_LiveChatFrames(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::AnimationClock::shared().runManually();
  ui::AnimationClock::shared().reset();
  ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
  const double rate = static_cast<double>(state.range(0));
  const bool plain = state.range(1) != 0;
  auto root = std::make_unique<ui::View>(ui::Rect{0, 0, 375, 667});
  root->setBackgroundColor(ui::Color::black());
  PlainLines source;
  hv::ZVChatRoomMessageView* chat = nullptr;
  ui::TableView* table = nullptr;
  if (plain) {
    table = new ui::TableView(ui::Rect{0, 477, 295, 130});
    table->setDataSource(&source);
    root->addSubview(table);
  } else {
    chat = new hv::ZVChatRoomMessageView(root->bounds(), false, "31001");
    root->addSubview(chat);
  }
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  // The first frame draws the screen as it opens (fonts, pictures): a frame of its own, reported apart.
  double due = 0, clock = 0, slowest = 0, first = -1;
  int sent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    clock += kFrame;
    for (; due <= clock; due += 1 / rate) {
      const auto line = arrival(sent++);
      if (plain) {
        source.lines.push_back(line.name + ": " + line.content);
        table->reloadData();
        table->scrollToRowAtIndexPath({0, static_cast<int>(source.lines.size()) - 1}, ui::TableViewScrollPosition::Bottom, true);
      } else if (line.command == hv::ZVMessageCommandLove) {
        chat->popLoveView(line);
      } else {
        chat->reloadItem(line);
      }
    }
    ui::testing::advanceTime(kFrame);
    root->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (first < 0) {
      first = took;
    } else {
      slowest = std::max(slowest, took);
    }
  }
  state.counters["first_ms"] = first;
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_LiveChatFrames)
    ->ArgsProduct({{5, 20, 40, 80}, {0, 1}})
    ->ArgNames({"rate", "plain"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

// Arguments: plain (1: a bare label counts the likes). The likes come half a second in, once the screen opened.
void BM_LiveLikesAtOnce(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::AnimationClock::shared().runManually();
  ui::AnimationClock::shared().reset();
  ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
  const bool plain = state.range(0) != 0;
  auto root = std::make_unique<ui::View>(ui::Rect{0, 0, 375, 667});
  root->setBackgroundColor(ui::Color::black());
  hv::ZVChatRoomMessageView* chat = nullptr;
  ui::Label* counter = nullptr;
  if (plain) {
    counter = new ui::Label(ui::Rect{295, 600, 80, 15});
    root->addSubview(counter);
  } else {
    chat = new hv::ZVChatRoomMessageView(root->bounds(), false, "31001");
    root->addSubview(chat);
  }
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  constexpr int kBurstFrame = 30, kLikes = 1000;
  int at = 0;
  double burst = 0, slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (at == kBurstFrame) {
      for (int n = 0; n < kLikes; ++n) {
        auto like = arrival(3 * n + 2);
        if (plain) {
          counter->setText(std::to_string(n + 1));
        } else {
          chat->popLoveView(like);
        }
      }
    }
    ui::testing::advanceTime(kFrame);
    root->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (at == kBurstFrame) {
      burst = took;
    } else if (at > kBurstFrame) {
      slowest = std::max(slowest, took);
    }
    ++at;
  }
  state.counters["burst_ms"] = burst;
  state.counters["slowest_after_ms"] = slowest;
}
BENCHMARK(BM_LiveLikesAtOnce)->Arg(0)->Arg(1)->ArgName("plain")->Iterations(10 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_LiveChatFrames/rate:20/plain:0/iterations:1200", "BM_LiveChatFrames/rate:20/plain:1/iterations:1200"},
                                 {"BM_LiveChatFrames/rate:80/plain:0/iterations:1200", "BM_LiveChatFrames/rate:80/plain:1/iterations:1200"},
                                 {"BM_LiveLikesAtOnce/plain:0/iterations:600", "BM_LiveLikesAtOnce/plain:1/iterations:600"}});
}
