#include "app/HVTourRunner.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "framework/HVAppGlobals.h"
#include "platform/AlertPanel.h"
#include "platform/AnimationClock.h"
#include "platform/ImageLibrary.h"
#include "platform/NavigationController.h"
#include "platform/Toast.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

// The app's window as seen: shown windows stacked above it (a banner over the status bar) drawn over it.
QImage withWindowsAbove(ui::Window& app) {
  constexpr double kScale = 2.0;
  ui::testing::pumpEvents();
  QImage picture = app.renderImage(kScale);
  QPainter painter(&picture);
  bool above = false;
  for (auto* window : ui::Window::windows()) {
    if (above && !window->isHidden()) {
      const auto origin = window->frame().origin;
      painter.drawImage(QPointF(origin.x * kScale, origin.y * kScale), window->renderImage(kScale));
    }
    above = above || window == &app;
  }
  return picture;
}

class Context : public ui::testing::TourContext {
 public:
  Context(std::filesystem::path folder, const ui::testing::TourStop& stop) : folder_(std::move(folder)), stop_(stop) {}

  ui::Window& window() override { return *HVAppGlobals::shared().window(); }
  ui::NavigationController& navigation() override { return *HVAppGlobals::shared().navigationController(); }
  bool pumpUntil(const std::function<bool()>& done, double seconds) override {
    return ui::testing::pumpUntil(done, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  }
  void advance(double seconds) override {
    ui::testing::advanceTime(seconds);
    ui::testing::pumpEvents();
  }
  void snapshot(const std::string& name) override {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", stop_.order);
    const auto path = folder_ / (prefix + name + ".png");
    if (withWindowsAbove(window()).save(QString::fromStdString(path.string()), "PNG")) ++written_;
    qInfo("tour: %s", path.c_str());
    snapped_ = true;
  }
  void skip() override { snapped_ = true; }
  bool snapped() const { return snapped_; }
  int written() const { return written_; }

 private:
  std::filesystem::path folder_;
  const ui::testing::TourStop& stop_;
  bool snapped_ = false;
  int written_ = 0;
};

// HV_TOUR_STOPS="FIRST-LAST" plays only the stops in that range, for a look at a few screens; the launch stops
// always play, as they bring the client past its start-up pages.
bool chosen(const ui::testing::TourStop& stop) {
  const char* range = std::getenv("HV_TOUR_STOPS");
  int first = 0, last = 0;
  if (!range || std::sscanf(range, "%d-%d", &first, &last) != 2) return true;
  return stop.order < 100 || (stop.order >= first && stop.order <= last);
}

// Each stop starts clean: an alert an earlier stop left up (a failed send, say) is answered with its cancel.
class LeftAlerts {
 public:
  LeftAlerts()
      : observer_(ui::AlertPanel::addShowObserver([this](ui::AlertPanel& panel) { shown_.emplace_back(&panel); })) {}
  ~LeftAlerts() { ui::AlertPanel::removeShowObserver(observer_); }
  LeftAlerts(const LeftAlerts&) = delete;
  LeftAlerts& operator=(const LeftAlerts&) = delete;

  void dismiss() {
    auto shown = std::move(shown_);
    for (auto& panel : shown) {
      if (panel && panel->isVisible())
        panel->dismissWithClickedButtonIndex(std::max(panel->cancelButtonIndex(), 0), false);
    }
    ui::testing::pumpEvents();
  }

 private:
  int observer_;
  std::vector<QPointer<ui::AlertPanel>> shown_;
};

// Each stop starts on the tabs: a screen an earlier stop presented (a camera, a share page) is closed, as is
// every page pushed.
void closeLeftScreens() {
  auto* nav = HVAppGlobals::shared().navigationController();
  if (!nav) return;
  ui::ViewController* root = nav;
  while (root->parentViewController()) root = root->parentViewController();
  if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
  nav->popToRootViewControllerAnimated(false);
}

// A toast an earlier stop showed goes as well: it outlasts a stop on the tour's clock.
void removeLeftToasts() {
  for (auto* window : ui::Window::windows()) {
    for (auto* toast : ui::testing::findViews<ui::Toast>(window)) {
      toast->removeFromSuperview();
      toast->deleteLater();
    }
  }
}

}  // namespace

int runTour(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  int written = 0;
  LeftAlerts alerts;
  for (const auto& stop : ui::testing::TourStops::shared().stops()) {
    if (!chosen(stop)) continue;
    alerts.dismiss();
    removeLeftToasts();
    closeLeftScreens();
    Context context(folder, stop);
    context.advance(0.5);
    stop.run(context);
    context.advance(0.5);
    if (!context.snapped()) context.snapshot(stop.name);
    written += context.written();
  }
  // A picture a screen names that no file draws shows the placeholder: say which, so none goes unseen.
  for (const auto& name : ui::ImageLibrary::shared().missingNames()) {
    std::cerr << "tour: no picture drawn for \"" << name << "\"\n";
  }
  return written;
}

}  // namespace hv
