#include "framework/HVBaseTabBarController.h"

#include "core/HVGlobal.h"
#include "platform/Screen.h"
#include "platform/StatusBar.h"

namespace hv {

void HVBaseTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  tabBar()->setHidden(true);
  ui::Screen::main().setStatusBarHidden(false);
  // The skin says "Dark" or "Light"; any other word leaves the style as it is.
  const auto word = HVSkinGetStatusBarStyleContentColor();
  if (word == "Dark") ui::StatusBar::setStyle(ui::StatusBarStyle::Default);
  if (word == "Light") ui::StatusBar::setStyle(ui::StatusBarStyle::LightContent);
}

}  // namespace hv
