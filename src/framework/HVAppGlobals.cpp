/*
 * Keeps the app-wide objects in one static instance and holds back screen changes until setRoot
 * brings a navigation stack; a null stack leaves them queued.
 */
#include "framework/HVAppGlobals.h"

namespace hv {

HVAppGlobals& HVAppGlobals::shared() {
  static HVAppGlobals globals;
  return globals;
}

ui::Window* HVAppGlobals::window() const { return window_.data(); }

void HVAppGlobals::setWindow(ui::Window* window) { window_ = window; }

void HVAppGlobals::setRoot(const std::shared_ptr<ui::TabBarController>& tabBar,
                           const std::shared_ptr<ui::NavigationController>& navigation) {
  tabBar_ = tabBar;
  navigation_ = navigation;
  if (!navigation) return;
  // The list leaves the member before the steps run, so a step that calls back into this object
  // cannot change the list being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& step : pending) step(*navigation);
}

void HVAppGlobals::whenNavigationReady(std::function<void(ui::NavigationController&)> step) {
  if (auto navigation = navigation_.lock()) {
    step(*navigation);
  } else {
    pending_.push_back(std::move(step));
  }
}

void HVAppGlobals::resetForTesting() { *this = HVAppGlobals(); }

}  // namespace hv
