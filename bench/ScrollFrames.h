#pragma once
// Frames of a scrolled view, headless at scale 2: the offset moves back from the end, what changed lands, the
// view is drawn. The calling thread's waits tell a blocked frame from one only preempted on a busy machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QImage>
#include <algorithm>
#include <utility>

#include "platform/ScrollView.h"

namespace hvbench {

// The calling thread's context switches so far: voluntary (it waited), involuntary (it was preempted).
inline std::pair<long, long> switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Per frame: how often the thread waited and how often it was preempted since `before`.
inline void countSwitchesSince(benchmark::State& state, std::pair<long, long> before) {
  const auto after = switches();
  state.counters["waits"] =
      benchmark::Counter(static_cast<double>(after.first - before.first), benchmark::Counter::kAvgIterations);
  state.counters["preempted"] =
      benchmark::Counter(static_cast<double>(after.second - before.second), benchmark::Counter::kAvgIterations);
}

// From the newest content back, 13 points a frame over at most 8,000 points; `settle` runs before each drawing.
template <class Settle>
void scrollBackFrames(benchmark::State& state, ui::ScrollView& scrolled, ui::View& drawn, Settle settle) {
  QImage frame(static_cast<int>(drawn.w() * 2), static_cast<int>(drawn.h() * 2), QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  const double end = std::max(0.0, scrolled.contentSize().height - scrolled.h());
  double y = end;
  const auto before = switches();
  for (auto _ : state) {
    y -= 13;
    if (y < end - 8000 || y < 0) y = end;
    scrolled.setContentOffset({0, y});
    settle();
    drawn.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
  countSwitchesSince(state, before);
}

}  // namespace hvbench
