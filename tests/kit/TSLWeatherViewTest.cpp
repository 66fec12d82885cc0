/*
 * Checks the weather screens as a user meets them: the top bar widget fed from the stored weather,
 * the weather page with its index lines and tiles, and the city chooser opened from that page. The
 * views get their data through the shared weather helper, whose requests go to the test site. A
 * test therefore opens a page, pumps until some text or tag proves the reply has been laid out,
 * and only then reads labels, frames or sent fields. Helper and location state is shared by the
 * whole process and is reset around each test.
 */
#include <gtest/gtest.h>

#include "KitTest.h"
#include "api/kit/TSLWeatherHelper.h"
#include "kit/TSLCityLocationViewController.h"
#include "kit/TSLLocationManager.h"
#include "kit/TSLWeatherPageSmallView.h"
#include "kit/TSLWeatherTitleView.h"
#include "kit/TSLWeatherViewController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextLayout.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "kit/WeatherDays.h"
#include "support/TestLocationDevice.h"

namespace {

using hv::TSLWeatherHelper;
using hv::TSLWeatherTitleView;
using hvtest::lastSentField;

constexpr const char* kWeatherViewPath = "/dp/weather/getWeatherMsg";

class TSLWeatherViewTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    hv::kit::TSLLocationManager::setProviderFactory([device = device] { return device->makeProvider(); });
    hv::kit::TSLLocationManager::sharedInstance().resetForTesting();
    TSLWeatherHelper::sharedInstance().resetForTesting();
  }
  void TearDown() override {
    // The page is dismissed and the clock moved on before the shared objects are reset, so no page
    // is left presented on root while the state it uses is cleared.
    root->dismissViewControllerAnimated(false);
    ui::testing::advanceTime(1);
    TSLWeatherHelper::sharedInstance().resetForTesting();
    hv::kit::TSLLocationManager::sharedInstance().resetForTesting();
    hv::kit::TSLLocationManager::setProviderFactory(nullptr);
    KitTest::TearDown();
  }
  // The mode is set before the controller is created, so the page's first request already follows
  // it. Asking for view() makes sure the views exist before a test searches them.
  std::shared_ptr<hv::TSLWeatherViewController> openPage(bool locationCity) {
    TSLWeatherHelper::sharedInstance().setIsLocationCity(locationCity);
    auto page = std::make_shared<hv::TSLWeatherViewController>();
    root->presentViewController(page, false);
    page->view();
    return page;
  }
  std::shared_ptr<hvtest::TestLocationDevice> device = std::make_shared<hvtest::TestLocationDevice>();
};

TEST_F(TSLWeatherViewTest, TheTopBarWidgetShowsTheStoredWeatherBeforeTheSiteAnswers) {
  TSLWeatherHelper::sharedInstance().writeWeatherCache(
      {{"rs", 1}, {"result", boost::json::array{{{"city", "杭州"}, {"temperature", "13℃/7℃"}, {"pictureInfo", 6}}}}});
  // The dropped connection leaves the stored weather as the only source of what the widget shows.
  site().inject(kWeatherViewPath, {.dropConnection = true});
  auto* widget = new TSLWeatherTitleView({0, 20, TSLWeatherTitleView::getTopBtnWidth(), 44}, 0, true, false);
  root->view()->addSubview(widget);
  EXPECT_EQ(widget->cityLabel()->text(), "杭州");
  EXPECT_EQ(widget->temperatureLabel()->text(), "13℃/7℃");
  // Picture codes count from 0 and icon files from 1, so code 6 shows icon 7.
  EXPECT_EQ(widget->weatherIconImageV()->image().name(), "fr_forum_weather_icon7");
  const double tw = ui::TextLayout::sizeOfLine("13℃/7℃", ui::Font::systemFont(12)).width;
  // The widget is as wide as its temperature text plus 45, so the expected width is measured with
  // the same text and font size.
  EXPECT_DOUBLE_EQ(widget->width(), tw + 45);
  TSLWeatherHelper::sharedInstance().operationQueue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(widget->cityLabel()->text(), "杭州") << "a failed request keeps what is shown";

  // A code that is not a number, such as "x", falls back to the icon of code 0.
  for (const auto& [code, icon] : {std::pair{"0", "fr_forum_weather_icon1.png"},
                                   {"x", "fr_forum_weather_icon1.png"},
                                   {"6", "fr_forum_weather_icon7.png"}}) {
    EXPECT_EQ(TSLWeatherTitleView::iconName({{"pictureInfo", code}}), icon) << code;
  }
}

TEST_F(TSLWeatherViewTest, ThePageShowsTodayTheWrappedIndexAndThreeTiles) {
  auto page = openPage(false);
  // Tile i shows the day i + 1 from now, so the third tile holds the day three ahead. Its text is
  // the sign that the whole reply has been laid out.
  ASSERT_TRUE(pumpUntil([&] { return page->tile(2)->timeLable()->text() == hvtest::weekNameFromToday(3); }));
  EXPECT_EQ(page->titleView()->cityLabel()->text(),
            "上海  " + hvtest::todayText() + " " + hvtest::weekNameFromToday(0))
      << "today, not a fixed day";
  EXPECT_EQ(page->titleView()->temperatureLabel()->text(), "12℃/6℃");
  auto* dress = ui::testing::findViewWithText(page->view(), "较冷，建议着厚外套加毛衣等服装");
  ASSERT_NE(dress, nullptr);
  EXPECT_EQ(static_cast<ui::Label*>(dress)->numberOfLines(), 2);
  EXPECT_GT(dress->height(), 16);
  EXPECT_EQ(ui::testing::findViews(page->view(), [](ui::View* v) { return v->tag() == 40000; }).size(), 1u)
      << "the index titles are written again, not piled up";
  EXPECT_EQ(page->tile(0)->timeLable()->text(), hvtest::weekNameFromToday(1));
  EXPECT_EQ(page->tile(0)->weatherIconImageV()->image().name(), "fr_forum_weather_icon8");
  EXPECT_EQ(page->view()->viewWithTag(hv::TSLWeatherViewController::kTitleButtonTag), nullptr)
      << "no city choice for the service's own place";
}

TEST_F(TSLWeatherViewTest, IndexLinesOverlapNeitherEachOtherNorTheTilesAndEachValueSitsBesideItsTitle) {
  struct Case {
    const char* name;
    std::string dress;
  };
  for (const Case& c : {Case{"the site's own", "较冷，建议着厚外套加毛衣等服装"},
                        Case{"a long advice", std::string(30, 'x') + "，建议着厚外套加毛衣等服装再出门"}}) {
    SCOPED_TRACE(c.name);
    // The leading 'x' marks the long case, which needs an injected reply; the other case uses what
    // the test site answers by itself. With times set to 1 the injected body serves a single
    // request.
    if (c.dress.front() == 'x') {
      site().inject(kWeatherViewPath,
                    {.body = boost::json::serialize(boost::json::object{
                         {"rs", 1},
                         {"result", boost::json::array{{{"city", "上海"}, {"dressIndex", c.dress}, {"uVIndex", "弱"},
                                                        {"washCarIndex", "较适宜"}, {"wind", "东北风3-4级"}}}}}),
                     .times = 1});
    }
    auto page = openPage(false);
    // The injected reply holds one day only, so the wait looks for the advice and the last index
    // title instead of the third tile.
    ASSERT_TRUE(pumpUntil([&] {
      return ui::testing::findViewWithText(page->view(), c.dress) && page->view()->viewWithTag(40003) != nullptr;
    }));
    std::vector<ui::View*> lines;
    // The first four tags are the index titles and the last four their values, in the same order.
    // Hence lines[i] pairs with lines[4 + i]: for i = 1, title 40001 with value 40096.
    for (int tag : {40000, 40001, 40002, 40003, 40095, 40096, 40097, 40098}) {
      lines.push_back(page->view()->viewWithTag(tag));
      ASSERT_NE(lines.back(), nullptr) << tag;
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i]->frame().y(), lines[4 + i]->frame().y()) << i;
      EXPECT_LE(lines[4 + i]->frame().maxX(), page->view()->width()) << i;
      for (int day = 0; day < 3; ++day)
        EXPECT_FALSE(lines[4 + i]->frame().intersects(page->tile(day)->frame())) << i << " runs under tile " << day;
      // Starting at i + 1 compares each pair of values once and never a value with itself.
      for (int j = i + 1; j < 4; ++j)
        EXPECT_FALSE(lines[4 + i]->frame().intersects(lines[4 + j]->frame())) << i << " and " << j;
    }
    // Both cases present on the same root, so this page has to be gone before the next one opens.
    root->dismissViewControllerAnimated(false);
    ui::testing::advanceTime(1);
  }
}

TEST_F(TSLWeatherViewTest, TheChooserLocatesPicksAFixedCityAndSearches) {
  ui::testing::AlertSink alerts;
  auto page = openPage(true);
  auto* choose = page->view()->viewWithTag(hv::TSLWeatherViewController::kTitleButtonTag);
  ASSERT_NE(choose, nullptr);
  ui::testing::tap(choose);
  auto* chooser = dynamic_cast<hv::TSLCityLocationViewController*>(page->presentedViewController());
  ASSERT_NE(chooser, nullptr);
  ui::testing::advanceTime(1);
  device->grant();
  device->fix(121.473701, 31.230416);
  auto* located = chooser->view()->viewWithTag(hv::TSLCityLocationViewController::kLocatedCityTag);
  ASSERT_TRUE(pumpUntil([&] { return ui::testing::findViewWithText(located, "上海市"); }));

  auto* field = chooser->view()->viewWithTag(hv::TSLCityLocationViewController::kSearchFieldTag);
  // The newline stands for the return key and starts the search; it does not stay in the field, as
  // the single backspace below empties it.
  ui::testing::typeText(field, "上\n");
  ASSERT_TRUE(pumpUntil([&] { return chooser->cityList().size() == 2; }));
  EXPECT_DOUBLE_EQ(chooser->cityTableView()->y(), 120);
  EXPECT_EQ(alerts.openPanel(), nullptr);
  ui::testing::pressBackspace(field);
  EXPECT_GT(chooser->cityTableView()->y(), chooser->view()->height()) << "the last character gone hides the list";
  ui::testing::typeText(field, "火星\n");
  ASSERT_TRUE(pumpUntil([&] { return alerts.openPanel() != nullptr; }));
  EXPECT_EQ(alerts.openPanel()->message(), "没有找到这个城市");
  // The alert has to be answered before the test goes on with the chooser beneath it.
  alerts.answer(0);

  // Two presses remove the two characters of the last search. That hides the result list, so the
  // text looked up next is the chooser's own fixed city.
  ui::testing::pressBackspace(field, 2);
  // The page has already sent requests of its own, so the count is taken before the tap and the
  // wait below looks for one beyond it.
  const std::size_t asked = site().requestsTo(kWeatherViewPath).size();
  ui::testing::tap(ui::testing::findViewWithText(chooser->view(), "上海"));
  // Read straight after the tap: the choice is stored at once, before any request is answered.
  const auto stored = TSLWeatherHelper::sharedInstance().readCityCache();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, (boost::json::object{{"cityName", "上海"}, {"cityId", 0}, {"lat", 0}, {"lng", 0}}));
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo(kWeatherViewPath).size() > asked; }));
  EXPECT_EQ(lastSentField(site(), kWeatherViewPath, "place"), "0");
  EXPECT_EQ(lastSentField(site(), kWeatherViewPath, "city"), "上海");
}

}  // namespace
