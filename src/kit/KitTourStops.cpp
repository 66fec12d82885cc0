#include "kit/KitTourStops.h"

#include "api/kit/TSLWeatherHelper.h"
#include "kit/TSLCityLocationViewController.h"
#include "kit/TSLWeatherTitleView.h"
#include "kit/TSLWeatherViewController.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/testing/TourStops.h"

namespace hv {
namespace {

using ui::testing::TourContext;

// The weather page over the tabs, once today's weather shows.
std::shared_ptr<TSLWeatherViewController> openWeather(TourContext& t) {
  auto page = std::make_shared<TSLWeatherViewController>();
  t.navigation().presentViewController(page, false);
  t.pumpUntil(
      [&page] { return page->titleView() && page->titleView()->cityLabel()->text().find("  ") != std::string::npos; });
  t.advance(1);
  return page;
}

}  // namespace

void addKitTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(310, "weather-page", [](TourContext& t) {
    TSLWeatherHelper::sharedInstance().setIsLocationCity(true);
    auto page = openWeather(t);
    t.snapshot("weather-page");
    page->dismissViewControllerAnimated(false);
  });
  tour.add(311, "weather-city-chooser", [](TourContext& t) {
    auto page = openWeather(t);
    page->choiceLocation();
    auto* chooser = dynamic_cast<TSLCityLocationViewController*>(page->presentedViewController());
    t.pumpUntil([chooser] { return chooser && chooser->view(); }, 5);
    t.advance(1);
    t.pumpUntil([] { return false; }, 2);
    t.snapshot("weather-city-chooser");
    if (chooser) chooser->dismissViewControllerAnimated(false);
    page->dismissViewControllerAnimated(false);
  });
}

}  // namespace hv
