// The start of an empty window against a bare QWidget, in the same run: create a phone-sized top-level view,
// show it and draw its first frame, then take it down. The ratio line says what our view layer costs on top of
// Qt for the first screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "RatioReporter.h"
#include "platform/Screen.h"
#include "platform/View.h"
#include "platform/testing/Testing.h"

namespace {

QSize screenSize() {
  const ui::Rect b = ui::Screen::main().bounds();
  return {static_cast<int>(b.width()), static_cast<int>(b.height())};
}

// Shows the widget, lets the loop settle and draws its first frame at the screen's scale.
void showAndDrawFirstFrame(QWidget& widget) {
  widget.show();
  QCoreApplication::processEvents();
  QImage frame(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  widget.render(&frame);
  benchmark::DoNotOptimize(frame.constBits());
}

void BM_BareQWidgetStart(benchmark::State& state) {
  ui::testing::ensureApplication();
  for (auto _ : state) {
    QWidget widget;
    widget.resize(screenSize());
    widget.setAutoFillBackground(true);
    showAndDrawFirstFrame(widget);
  }
}
BENCHMARK(BM_BareQWidgetStart)->Unit(benchmark::kMicrosecond);

void BM_EmptyWindowStart(benchmark::State& state) {
  ui::testing::ensureApplication();
  for (auto _ : state) {
    ui::View window(ui::Screen::main().bounds());
    window.setBackgroundColor(ui::Color::white());
    window.layoutIfNeeded();
    showAndDrawFirstFrame(window);
  }
}
BENCHMARK(BM_EmptyWindowStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv, {{"BM_EmptyWindowStart", "BM_BareQWidgetStart"}});
}
