#include "kit/KitRegistration.h"

#include "core/HVUserData.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVTopNavigationView.h"
#include "kit/KitTourStops.h"
#include "kit/TSLLocationManager.h"
#include "kit/TSLSlideView.h"
#include "kit/TSLSquareView.h"
#include "kit/TSLWeatherTitleView.h"
#include "kit/TSLWeatherViewController.h"

namespace hv {

void registerKitScreens() {
  // Before anyone asks the core for positions: its helper binds to the service installed then.
  kit::TSLLocationManager::sharedInstance();
  HVScreenRegistry::shared().registerController<route::NoArgs>(
      "TSLWeatherViewController", [](const route::NoArgs&) { return std::make_shared<TSLWeatherViewController>(); });
  auto& registry = HVScreenRegistry::shared();
  registry.registerView<TSLSquareViewInterface>("TSLSquareView",
                                                [](const ui::Rect& frame) { return new TSLSquareView(frame); });
  registry.registerView<TSLSlideViewInterface>("TSLSlideView",
                                               [](const ui::Rect& frame) { return new TSLSlideView(frame); });
  // A top bar's "weather" button is the kit's widget, showing the located city when the site allows it.
  HVTopNavigationView::setWeatherViewMaker([](const ui::Rect& frame) -> ui::View* {
    const bool locationCity = HVUserData::sharedInstance().userSettings().allowCityQueryWeather();
    return new TSLWeatherTitleView({frame.x(), frame.y(), TSLWeatherTitleView::getTopBtnWidth(), frame.height()},
                                   TSLWeatherTitleView::kTopButton, true, locationCity);
  });
  addKitTourStops();
}

}  // namespace hv
