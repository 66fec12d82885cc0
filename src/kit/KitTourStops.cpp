/*
 * Registers demo-tour stops that drive the running app into a given state and wait for its content
 * before going on. The helpers select a tab by a component type it holds, bring up the square
 * page, or present the weather page. A stop whose tab is absent is skipped. Stops that present a
 * page take their own snapshot and dismiss the page before they return, since nothing of it would
 * be left to picture afterwards.
 */
#include "kit/KitTourStops.h"

#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLWeatherHelper.h"
#include "core/HVGlobal.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBottomTabBarController.h"
#include "kit/TSLADWebViewController.h"
#include "kit/TSLCityLocationViewController.h"
#include "kit/TSLSlideView.h"
#include "kit/TSLSquareView.h"
#include "kit/TSLWeatherTitleView.h"
#include "kit/TSLWeatherViewController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {
namespace {

using ui::testing::TourContext;

// The weather page over the tabs, once today's weather shows.
std::shared_ptr<TSLWeatherViewController> openWeather(TourContext& t) {
  auto page = std::make_shared<TSLWeatherViewController>();
  t.navigation().presentViewController(page, false);
  // The city label counts as loaded once its text holds two spaces in a row.
  t.pumpUntil(
      [&page] { return page->titleView() && page->titleView()->cityLabel()->text().find("  ") != std::string::npos; });
  t.advance(1);
  return page;
}

// Selects the first tab whose module holds a component of that type, as a member taps it; false when none does.
bool selectTabWith(const std::string& componentType) {
  auto* tabBar = dynamic_cast<HVBottomTabBarController*>(HVAppGlobals::shared().globalTabBar());
  if (!tabBar || !tabBar->bottomNavigation()) return false;
  const auto& items = tabBar->bottomNavModelList();
  for (std::size_t tab = 0; tab < items.size(); ++tab) {
    // Tabs may lack a module and component lists may hold null entries; both are passed over.
    if (!items[tab].model) continue;
    for (const auto& component : items[tab].model->componentList) {
      if (component && component->type == componentType) {
        tabBar->bottomNavigation()->selectedNav(static_cast<int>(tab));
        return true;
      }
    }
  }
  return false;
}

// The square page once the site's modules and the banner's first picture are in.
TSLSquareView* openSquare(TourContext& t) {
  // Null here means that no tab holds a "discover" component. Callers also have to allow for null
  // when the page was not found during the wait below.
  if (!selectTabWith("discover")) return nullptr;
  TSLSquareView* square = nullptr;
  t.pumpUntil([&t, &square] {
    square = ui::testing::findView<TSLSquareView>(&t.window());
    return square && !square->noChangedViewArray().empty();
  });
  if (square && square->slideView()) {
    auto* pages = square->slideView()->imageScrollView();
    t.pumpUntil([pages] {
      auto* shown = pages ? dynamic_cast<ui::ImageView*>(pages->getCurrentItem(pages->currentPage())) : nullptr;
      // The wait ends on a picture that is set but has no name; an image that carries a name does
      // not count as the banner's own.
      return shown && shown->image().name().empty() && !shown->image().isNull();
    });
  }
  t.advance(0.5);
  return square;
}

}  // namespace

void addKitTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(300, "top-bar-weather", [](TourContext& t) {
    if (!selectTabWith("topiclist")) return t.skip();
    // Both a temperature and a city other than the loading text are needed; either one alone would
    // show a half-filled widget.
    t.pumpUntil([&t] {
      auto* widget = ui::testing::findView<TSLWeatherTitleView>(&t.window());
      return widget && !widget->temperatureLabel()->text().empty() &&
             widget->cityLabel()->text() != HVLocalizedString("ad_weather_item_text_loading");
    });
    t.advance(0.5);
  });
  tour.add(320, "square-tab", [](TourContext& t) {
    if (!openSquare(t)) t.skip();
  });
  tour.add(321, "square-banner-next", [](TourContext& t) {
    TSLSquareView* square = openSquare(t);
    if (!square || !square->slideView()) return t.skip();
    // The banner's own five seconds, then its slide to the next picture.
    t.advance(5.4);
  });
  tour.add(330, "ad-landing-page", [](TourContext& t) {
    auto page = std::make_shared<TSLADWebViewController>(TSLKitSettings::shared().adBaseUrl() + "kit/page/land.html");
    t.navigation().presentViewController(page, false);
    // The engine reports the load first and draws the page a little later; the bar completes on the page's
    // "complete" answer.
    t.pumpUntil(
        [&page] {
          auto* web = page->webView();
          // An empty address fails the test too, so a view that has not begun to load is not taken
          // for one that has finished.
          return web && !web->isLoading() && !web->currentURL().empty() &&
                 (page->currentProgress() == 1 || page->indicatorView()->isHidden());
        },
        20);
    t.advance(0.5);
    t.pumpUntil([&page] { return !ui::testing::drawsBlank(page->webView()); }, 10);
    t.snapshot("ad-landing-page");
    page->dismissViewControllerAnimated(false);
    t.advance(1);
  });
  tour.add(310, "weather-page", [](TourContext& t) {
    // Set before the page is built, and left set on the shared helper when the stop ends.
    TSLWeatherHelper::sharedInstance().setIsLocationCity(true);
    auto page = openWeather(t);
    t.snapshot("weather-page");
    page->dismissViewControllerAnimated(false);
  });
  tour.add(311, "weather-city-chooser", [](TourContext& t) {
    auto page = openWeather(t);
    page->choiceLocation();
    // The cast gives null when no chooser was presented; the wait for its view then cannot
    // succeed, and its dismissal is skipped.
    auto* chooser = dynamic_cast<TSLCityLocationViewController*>(page->presentedViewController());
    t.pumpUntil([chooser] { return chooser && chooser->view(); }, 5);
    t.advance(1);
    // A condition that cannot hold makes this a plain wait, bounded by the limit of 2.
    t.pumpUntil([] { return false; }, 2);
    t.snapshot("weather-city-chooser");
    // The chooser was presented from the page, so it is dismissed first.
    if (chooser) chooser->dismissViewControllerAnimated(false);
    page->dismissViewControllerAnimated(false);
  });
}

}  // namespace hv
