#pragma once
// For tests of the layers that share: the social apps' fakes installed and registered, and the share grid found
// and tapped as a member would. Header-only: only programs that link the share layer include it.
#include <vector>

#include "api/HVSocialLibraries.h"
#include "platform/AnimationClock.h"
#include "platform/testing/Testing.h"
#include "share/FRSGlobals.h"
#include "share/HVShareFerrunHelp.h"
#include "share/QWActionView.h"
#include "share/QWGridMenu.h"

namespace hvtest {

// Fresh fakes, registered from the build's URL types, every app installed or none; answers stay off so a test
// sends them when it means to.
inline void installSocialApps(bool installed) {
  auto& apps = hv::HVSocialLibraries::shared();
  apps.resetForTesting();
  hv::HVShareFerrunHelp::sharedInstance().resetForTesting();
  hv::HVInstallShareKit();  // the fakes' answers reach the app again, as after a start
  hv::QWActionView::registerAppToWebSite(hv::kShareAppInfo);
  for (const auto app : {hv::HVSocialLibraries::App::WeChat, hv::HVSocialLibraries::App::QQ,
                         hv::HVSocialLibraries::App::Weibo}) {
    apps.setInstalled(app, installed);
    apps.setAnswer(app, std::nullopt);
  }
}

// The grid on top of the share sheet while the sheet shows.
inline hv::QWGridMenu* shownShareGrid() {
  auto& sheet = hv::QWActionView::sharedActionView();
  if (!sheet.superview() || sheet.menus().empty()) return nullptr;
  return dynamic_cast<hv::QWGridMenu*>(sheet.menus().back());
}

inline std::vector<int> shareTileCodes() {
  std::vector<int> codes;
  if (auto* grid = shownShareGrid()) {
    for (auto* cell : grid->items()) codes.push_back(cell->button()->tag());
  }
  return codes;
}

// Taps the tile of a platform code, or the cancel button for 0, once the grid has slid up.
inline bool tapShareTile(int code) {
  ui::AnimationClock::shared().finishAnimations(2);
  ui::testing::pumpEvents();
  auto* grid = shownShareGrid();
  if (!grid) return false;
  ui::View* target = code == 0 ? grid->cancelButton() : nullptr;
  for (auto* cell : grid->items()) {
    if (cell->button()->tag() == code) target = cell->button();
  }
  if (!target) return false;
  ui::testing::tap(target);
  return true;
}

}  // namespace hvtest
