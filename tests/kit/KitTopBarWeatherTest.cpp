/*
 * Checks the kit's weather button in the top navigation bar, from a configured component to the
 * page that a tap opens. The fixture registers the kit's screens, builds a bar on the tab page and
 * finds the widget inside it. The widget fills from the local site on later turns of the loop, so
 * the tests wait for the city's name before they look further. The weather helper is shared by the
 * process and is reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include "api/kit/TSLWeatherHelper.h"
#include "core/HVGlobal.h"
#include "framework/HVTopNavigationView.h"
#include "framework/TopNViewHVComponentModel.h"
#include "kit/KitRegistration.h"
#include "kit/TSLWeatherPageSmallView.h"
#include "kit/TSLWeatherTitleView.h"
#include "kit/TSLWeatherViewController.h"
#include "platform/Label.h"
#include "kit/WeatherDays.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace {

class KitTopBarWeatherTest : public hvtest::RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::TSLWeatherHelper::sharedInstance().resetForTesting();
    hv::registerKitScreens();
  }
  void TearDown() override {
    // The order matters: running operations end first, then the events they left for the loop are
    // handled, and only then is the helper reset. Reset earlier, it could be filled again by a
    // late answer.
    hv::TSLWeatherHelper::sharedInstance().operationQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    hv::TSLWeatherHelper::sharedInstance().resetForTesting();
    // The maker is static and would otherwise outlast this test and serve bars built by later
    // ones.
    hv::HVTopNavigationView::setWeatherViewMaker(nullptr);
    RoutedScreenTest::TearDown();
  }
  // A top bar with one "weather" button on the tab page; its widget.
  hv::TSLWeatherTitleView* weatherButton(const std::shared_ptr<hv::HVComponentModel>& weather) {
    auto module = std::make_shared<hv::HVModuleModel>();
    module->leftTopbarList = {weather};
    auto* bar = new hv::HVTopNavigationView();
    tabBar_->view()->addSubview(bar);
    bar->setupInitAndNeedBackButton(
        true, [](ui::View*) {}, module, "首页");
    return ui::testing::findView<hv::TSLWeatherTitleView>(bar);
  }
  static std::shared_ptr<hv::HVComponentModel> weatherComponent() {
    auto weather = std::make_shared<hv::HVComponentModel>();
    weather->type = "weather";
    weather->title = "天气";
    return weather;
  }
};

// The configured "weather" button is the kit's widget, showing the site's weather.
TEST_F(KitTopBarWeatherTest, TheWeatherButtonIsTheKitsWidgetShowingTheSitesWeather) {
  const auto weather = weatherComponent();
  auto* widget = weatherButton(weather);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->frame(), (ui::Rect{44, 20, hv::TSLWeatherTitleView::getTopBtnWidth(), 44}));
  EXPECT_EQ(hv::myModel(*widget), weather);
  ASSERT_TRUE(pumpUntil([widget] { return widget->cityLabel()->text() == "上海"; })) << widget->cityLabel()->text();
  EXPECT_FALSE(widget->temperatureLabel()->text().empty());
}

// A member's tap on the widget opens the weather page over the tabs, filled from the site.
TEST_F(KitTopBarWeatherTest, TappingTheWeatherButtonOpensTheWeatherPageOverTheTabs) {
  auto* widget = weatherButton(weatherComponent());
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(pumpUntil([widget] { return widget->cityLabel()->text() == "上海"; })) << widget->cityLabel()->text();
  EXPECT_EQ(ui::testing::tap(widget), widget);
  hv::TSLWeatherViewController* page = nullptr;
  // The page is looked up again on each turn, because it is presented and filled after the tap. It
  // counts as ready once its third tile has its day. Tiles count from 0 and start with tomorrow,
  // so tile 2 shows the day three days from now.
  ASSERT_TRUE(pumpUntil([&] {
    page = dynamic_cast<hv::TSLWeatherViewController*>(nav_->presentedViewController());
    return page && page->titleView() && page->tile(2)->timeLable()->text() == hvtest::weekNameFromToday(3);
  }));
  EXPECT_EQ(nav_->viewControllers().size(), 1u) << "presented over the tabs, not pushed";
  auto* title = dynamic_cast<ui::Label*>(page->view()->viewWithTag(hv::TSLWeatherViewController::kTitleLabelTag));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), hv::HVLocalizedString("weather_topbar_title_normal"));
  // More text follows the city and its two spaces, so only the start is compared.
  EXPECT_TRUE(page->titleView()->cityLabel()->text().starts_with("上海  ")) << page->titleView()->cityLabel()->text();
  EXPECT_EQ(page->titleView()->temperatureLabel()->text(), "12℃/6℃");
  for (int day = 0; day < 3; ++day) {
    EXPECT_EQ(page->tile(day)->timeLable()->text(), hvtest::weekNameFromToday(day + 1)) << day;
  }
  page->dismissViewControllerAnimated(false);
}

}  // namespace
