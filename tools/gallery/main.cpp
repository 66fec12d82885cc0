// Builds every control in its states and writes one PNG per gallery page; with a display (and without
// --headless) it also shows the pages in a phone-sized scrolling window.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <string>

#include "GallerySections.h"
#include "core/MainThread.h"
#include "platform/AnimationClock.h"
#include "platform/ImageLibrary.h"
#include "platform/QtMainThread.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/testing/Testing.h"

namespace {

struct Options {
  std::filesystem::path out = "gallery-png";
  bool headless = false;
};

// Any argument other than --headless is taken as the output folder, and the last one wins: "a
// --headless b" writes to b.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else {
      options.out = arg;
    }
  }
  // Only the presence of the variables is tested, so one that is set but empty still counts as a
  // display.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) options.headless = true;
  return options;
}

// Stacks the pages without gaps: heights of 300 and 200 put the second at y = 300 and make the
// content 500 high. Returns only when the event loop ends.
int showWindow(const std::vector<ui::View*>& pages) {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto* window = new ui::ScrollView(screen);
  double y = 0;
  for (ui::View* page : pages) {
    page->setY(y);
    window->addSubview(page);
    y += page->h();
  }
  window->setContentSize({screen.width(), y});
  window->setWindowTitle("Gallery");
  window->show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  // Qt picks its platform while QApplication is constructed, so this must come first. The final 1
  // replaces a value already in the environment.
  if (options.headless) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);

  std::filesystem::create_directories(options.out);
  std::vector<ui::View*> pages;
  for (const auto& section : gallery::sections()) {
    ui::View* page = section.build();
    ui::testing::advanceTime(1);  // state changes that turn or fade have finished
    const auto file = options.out / ("gallery-" + section.name + ".png");
    // The first failure ends the run; pictures written before it stay on disk.
    if (!ui::testing::writePng(page, file.string())) {
      std::cerr << "could not write " << file << "\n";
      return 1;
    }
    std::cout << file.string() << "\n";
    pages.push_back(page);
  }
  // Some pages ask for missing pictures on purpose, so names listed here do not change the exit
  // code.
  for (const auto& name : ui::ImageLibrary::shared().missingNames()) std::cout << "no picture: " << name << "\n";
  if (options.headless) {
    for (ui::View* page : pages) delete page;
    return 0;
  }
  // Until now time moved only through advanceTime; the window needs a running clock for its
  // animations.
  ui::AnimationClock::shared().runInRealTime();
  return showWindow(pages);
}
