#include <gtest/gtest.h>

#include "api/kit/TSLWeatherHelper.h"
#include "framework/HVTopNavigationView.h"
#include "framework/TopNViewHVComponentModel.h"
#include "kit/KitRegistration.h"
#include "kit/TSLWeatherTitleView.h"
#include "platform/Label.h"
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
    hv::TSLWeatherHelper::sharedInstance().operationQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    hv::TSLWeatherHelper::sharedInstance().resetForTesting();
    hv::HVTopNavigationView::setWeatherViewMaker(nullptr);
    RoutedScreenTest::TearDown();
  }
};

// The configured "weather" button is the kit's widget, showing the site's weather.
TEST_F(KitTopBarWeatherTest, TheWeatherButtonIsTheKitsWidgetShowingTheSitesWeather) {
  auto weather = std::make_shared<hv::HVComponentModel>();
  weather->type = "weather";
  weather->title = "天气";
  auto module = std::make_shared<hv::HVModuleModel>();
  module->leftTopbarList = {weather};
  auto* bar = new hv::HVTopNavigationView();
  tabBar_->view()->addSubview(bar);
  bar->setupInitAndNeedBackButton(
      true, [](ui::View*) {}, module, "首页");

  auto* widget = ui::testing::findView<hv::TSLWeatherTitleView>(bar);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->frame(), (ui::Rect{44, 20, hv::TSLWeatherTitleView::getTopBtnWidth(), 44}));
  EXPECT_EQ(hv::myModel(*widget), weather);
  ASSERT_TRUE(pumpUntil([widget] { return widget->cityLabel()->text() == "上海"; })) << widget->cityLabel()->text();
  EXPECT_FALSE(widget->temperatureLabel()->text().empty());
}

}  // namespace
