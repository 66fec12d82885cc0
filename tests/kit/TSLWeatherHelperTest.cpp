/*
 * Drives the shared weather helper against the fixture's test site and a simulated location
 * device, recording every object the helper passes to its observers. A test calls the helper,
 * pumps events until the expected number of objects has been heard, then reads those objects, the
 * fields of the last request or the stored cache. The helper and the location manager are
 * process-wide singletons, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "KitTest.h"
#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLWeatherHelper.h"
#include "core/HVPaths.h"
#include "core/HVUserDefaults.h"
#include "kit/TSLLocationManager.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/TestLocationDevice.h"

namespace {

using hv::TSLWeatherHelper;
using hvtest::lastSentField;

constexpr const char* kWeatherPath = "/dp/weather/getWeatherMsg";

class TSLWeatherHelperTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The lambda captures its own shared_ptr to the device, so the factory stays usable until
    // TearDown clears it.
    hv::kit::TSLLocationManager::setProviderFactory([device = device] { return device->makeProvider(); });
    hv::kit::TSLLocationManager::sharedInstance().resetForTesting();
    helper().resetForTesting();
    helper().addObserver(this, [this](const boost::json::object& object) { heard.push_back(object); });
  }
  void TearDown() override {
    // The observer captures this and appends to heard, while the helper outlives the fixture, so
    // it has to be removed before the fixture is destroyed.
    helper().removeObserver(this);
    helper().resetForTesting();
    hv::kit::TSLLocationManager::sharedInstance().resetForTesting();
    hv::kit::TSLLocationManager::setProviderFactory(nullptr);
    KitTest::TearDown();
  }
  static TSLWeatherHelper& helper() { return TSLWeatherHelper::sharedInstance(); }
  static int typeOf(const boost::json::object& object) {
    return static_cast<int>(hv::kitInteger(object, TSLWeatherHelper::kResultTypeKey));
  }
  // A missing, non-array or empty result gives an empty string, so a bad reply shows up as a
  // failed comparison.
  static std::string todayCity(const boost::json::object& object) {
    const auto* days = object.if_contains("result");
    return days && days->is_array() && !days->get_array().empty()
               ? hv::kitText(days->get_array()[0].as_object(), "city")
               : std::string();
  }
  // Waits for at least count objects and then demands exactly count, so an extra one from the same
  // pump fails. It does not wait for extras that come later; settle() is for that.
  bool heardCount(std::size_t count) {
    return pumpUntil([&] { return heard.size() >= count; }) && heard.size() == count;
  }
  // Waiting first finishes the queued work; pumping afterwards delivers what that work handed back
  // to the event loop. In the other order late results could be missed.
  void settle() {
    helper().operationQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
  }

  std::shared_ptr<hvtest::TestLocationDevice> device = std::make_shared<hvtest::TestLocationDevice>();
  std::vector<boost::json::object> heard;
};

TEST_F(TSLWeatherHelperTest, AStoredReplyIsHeardBeforeTheServiceAnswersWithItsDefaultPlace) {
  helper().writeWeatherCache(boost::json::object{{"rs", 1}, {"result", boost::json::array{{{"city", "杭州"}}}}});
  helper().getWeatherInfo();
  // No events are pumped between the call and this check, so the stored reply has to be delivered
  // synchronously.
  ASSERT_EQ(heard.size(), 1u) << "before the call returns";
  EXPECT_EQ(typeOf(heard[0]), TSLWeatherHelper::kWeather);
  EXPECT_EQ(todayCity(heard[0]), "杭州");
  ASSERT_TRUE(heardCount(2));
  EXPECT_EQ(todayCity(heard[1]), "上海");
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "qs"), "<absent>") << "the service picks the place";
  ASSERT_TRUE(helper().readWeatherCache());
  EXPECT_EQ(todayCity(*helper().readWeatherCache()), "上海");
}

TEST_F(TSLWeatherHelperTest, TheLocatedCityIsAskedForByNameAndCoordinatesAChosenOneByPlace) {
  helper().setIsLocationCity(true);
  helper().getWeatherInfo();
  EXPECT_EQ(site().requestsTo(kWeatherPath).size(), 0u) << "waits for a position";
  device->grant();
  device->fix(121.473701, 31.230416);
  ASSERT_TRUE(heardCount(1));
  EXPECT_EQ(todayCity(heard[0]), "上海");
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "city"), "上海市");
  // The sixth decimal goes out one lower than the fix, 31.230416 becoming 31.230415, while the
  // longitude keeps its digits. A change in how the coordinates are turned into text shows here.
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "lat"), "31.230415");
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "lng"), "121.473701");

  helper().writeCityCache({{"cityName", "上海"}, {"cityId", 0}, {"lat", 0}, {"lng", 0}});
  helper().getWeatherInfo();
  // Three in all: the first reply, the same reply replayed from the cache, and the answer for the
  // chosen city.
  ASSERT_TRUE(heardCount(3));
  // A cityId of 0 is a real place and is sent as such, not treated as absent.
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "place"), "0");
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "city"), "上海");
}

TEST_F(TSLWeatherHelperTest, LocateMeAnswersTheCityOrNoPositionAndAsksNoWeather) {
  helper().getLocationInfo();
  device->grant();
  device->fix(116.4074, 39.9042);
  ASSERT_TRUE(heardCount(1));
  EXPECT_EQ(typeOf(heard[0]), TSLWeatherHelper::kLocatedCity);
  EXPECT_EQ(hv::kitText(heard[0], "city"), "北京市");
  settle();
  EXPECT_EQ(site().requestsTo(kWeatherPath).size(), 0u);

  hv::kit::TSLLocationManager::sharedInstance().resetForTesting();
  helper().getLocationInfo();
  device->deny();
  // Checked without pumping, so a denial has to be answered inside deny() itself.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (boost::json::object{{TSLWeatherHelper::kResultTypeKey, TSLWeatherHelper::kNoPosition}}));
}

TEST_F(TSLWeatherHelperTest, SearchesListCitiesAndAPlaceWithoutWeatherChangesNothing) {
  helper().getSearchCityInfoWithCity("上");
  ASSERT_TRUE(heardCount(1));
  EXPECT_EQ(typeOf(heard[0]), TSLWeatherHelper::kCitySearch);
  EXPECT_EQ(heard[0].at("data").as_array().size(), 2u);
  helper().getSearchCityInfoWithCity("火星");
  ASSERT_TRUE(heardCount(2));
  EXPECT_TRUE(heard[1].at("data").as_array().empty());

  helper().setIsLocationCity(true);
  helper().writeCityCache({{"cityName", "上饶"}, {"cityId", 101240301}});
  helper().getWeatherInfo();
  // There is no object to wait for here, so the queue is drained before the checks that nothing
  // changed.
  settle();
  EXPECT_EQ(lastSentField(site(), kWeatherPath, "place"), "101240301");
  EXPECT_EQ(heard.size(), 2u) << "rs 0: nothing heard";
  EXPECT_FALSE(helper().readWeatherCache()) << "nor stored";
}

TEST_F(TSLWeatherHelperTest, ACorruptDefaultsFileStartsClean) {
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value(7), TSLWeatherHelper::kCityCacheKey);
  EXPECT_FALSE(helper().readCityCache()) << "a stored value of the wrong kind counts as none";
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the defaults are reset and read again.
  std::ofstream(hv::HVPaths::configDirectory() / "userdefaults.json") << "{\"TSL_WeatherCacheDate\": [1,";
  hv::HVUserDefaults::resetForTesting();
  EXPECT_FALSE(helper().readWeatherCache());
  helper().getWeatherInfo();
  ASSERT_TRUE(heardCount(1));
  EXPECT_EQ(todayCity(heard[0]), "上海");
}

}  // namespace
