#include "framework/FrameworkTourStops.h"

#include <string>

#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBottomTabBarController.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVTabBarPublishView.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

constexpr int kMaxTabs = 8;

}  // namespace

void addFrameworkTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  for (int tab = 0; tab < kMaxTabs; ++tab) {
    tour.add(100 + tab, "tab-" + std::to_string(tab + 1), [tab](ui::testing::TourContext& t) {
      auto* tabBar = dynamic_cast<HVBottomTabBarController*>(HVAppGlobals::shared().globalTabBar());
      if (!tabBar || !tabBar->bottomNavigation() || tab >= static_cast<int>(tabBar->bottomNavModelList().size()) ||
          (tabBar->bottomNavModelList()[tab].model && tabBar->bottomNavModelList()[tab].model->type == "fastpost")) {
        return t.skip();
      }
      // As a member taps it: a tab that needs a login opens the login page. The stop ends once the tab's loads
      // are in, the second one 0.2 s after the first, so a list shows its rows as the member sees them.
      tabBar->bottomNavigation()->selectedNav(tab);
      for (int load = 0; load < 2; ++load) {
        t.advance(0.5);
        t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
      }
      t.advance(1);
    });
  }
  tour.add(150, "fan-out-menu-open", [](ui::testing::TourContext& t) {
    auto* tabBar = dynamic_cast<HVBottomTabBarController*>(HVAppGlobals::shared().globalTabBar());
    HVTabBarPublishView* menu = tabBar ? tabBar->publishView() : nullptr;
    if (!menu) return t.skip();
    menu->disMissSelf();
    t.advance(1);
    t.snapshot("fan-out-menu-open");
    menu->disMissSelf();
    t.advance(1);
  });
  tour.add(190, "drag-back-halfway", [](ui::testing::TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToAbout(nullptr);
    t.advance(1);
    const double width = ui::Screen::main().bounds().width();
    // The finger held halfway across: the screen underneath shows, darkened, to the left.
    auto& touches = ui::TouchDispatcher::shared();
    touches.begin(t.window(), {30, 300});
    for (int step = 1; step <= 10; ++step) {
      t.advance(1.0 / 60);
      touches.move({30 + width / 2 * step / 10, 300});
    }
    t.snapshot("drag-back-halfway");
    touches.end({30, 300});
    t.advance(1);
  });
}

}  // namespace hv
