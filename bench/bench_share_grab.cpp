// The one-key share's screen grab (the key window drawn at scale 1 or 2, the status bar cut off, encoded as JPEG
// at 0.7) against Qt's own grab of the same window and a QImage JPEG at the same quality, in the same run. The
// member waits for it when a share asks for a screenshot.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include "RatioReporter.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "share/FRSShareAppController.h"

namespace {

// A phone window with rows of text, as a topic page shows.
ui::Window& window() {
  static ui::Window* shown = [] {
    ui::testing::ensureApplication();
    auto* made = new ui::Window(ui::Screen::main().bounds());
    made->setBackgroundColor(ui::Color::white());
    for (int row = 0; row < 20; ++row) {
      auto* label = new ui::Label(ui::Rect{10, 24.0 + row * 32, made->w() - 20, 28});
      label->setText("周末一起去爬山吧，天气转凉，正是登高的好时候 " + std::to_string(row));
      made->addSubview(label);
    }
    made->makeKeyAndVisible();
    ui::testing::pumpEvents();
    return made;
  }();
  return *shown;
}

void BM_BareGrabJpeg(benchmark::State& state) {
  auto& shown = window();
  const double scale = static_cast<double>(state.range(0));
  for (auto _ : state) {
    QPixmap pixels(shown.QWidget::size() * scale);
    pixels.setDevicePixelRatio(scale);
    shown.render(&pixels);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    pixels.toImage().save(&buffer, "JPEG", 70);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_BareGrabJpeg)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ShareGrabJpeg(benchmark::State& state) {
  window();
  const double scale = static_cast<double>(state.range(0));
  for (auto _ : state) {
    const std::string bytes = hv::FRSShareAppController::grabScreen(scale).jpegData(0.7);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ShareGrabJpeg)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_ShareGrabJpeg/1", "BM_BareGrabJpeg/1"}, {"BM_ShareGrabJpeg/2", "BM_BareGrabJpeg/2"}});
}
