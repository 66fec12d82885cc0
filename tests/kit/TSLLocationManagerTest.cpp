/*
 * Checks how the shared location manager turns a request into a posted address, with a fake device
 * for the position and the test site for both geocoders. The manager is one object for all tests,
 * so the fixture installs a provider factory, resets it and observes it before each test, then
 * undoes this afterwards. A normal run is request, grant, fix, then pumping until the observer has
 * put a location in posted. Other tests break that chain at the key, the geocoders, the permission
 * or the fix.
 */
#include <gtest/gtest.h>

#include "KitTest.h"
#include "api/kit/TSLKitSettings.h"
#include "kit/TSLLocationManager.h"
#include "platform/testing/Testing.h"
#include "support/TestLocationDevice.h"

namespace {

using hv::kit::TSLLocationManager;

// Longitude comes first here and in fix() and move(), but the geocoder query expects latitude
// first: location=31.230416,121.473701.
constexpr double kShanghaiLng = 121.473701, kShanghaiLat = 31.230416;

class TSLLocationManagerTest : public kittest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The lambda copies the shared pointer, not the fixture's this, so the device lives as long as
    // the factory does.
    TSLLocationManager::setProviderFactory([device = device] { return device->makeProvider(); });
    manager().resetForTesting();
    manager().addObserver(
        this, [this](std::shared_ptr<const hv::TSLLocationModel> location) { posted.push_back(std::move(location)); });
  }
  void TearDown() override {
    // The observer's lambda writes to this fixture, so it must be gone before the fixture is
    // destroyed.
    manager().removeObserver(this);
    manager().resetForTesting();
    TSLLocationManager::setProviderFactory(nullptr);
    KitTest::TearDown();
  }
  static TSLLocationManager& manager() { return TSLLocationManager::sharedInstance(); }
  // Grants permission and places the device; waits for the address.
  void locateAt(double lng, double lat) {
    manager().requestLocation();
    device->grant();
    device->fix(lng, lat);
    // Works only while posted is empty, since an earlier entry would end the wait at once. A
    // failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(pumpUntil([&] { return !posted.empty(); }));
  }
  std::size_t geocodings(const std::string& path) { return site().requestsTo(path).size(); }

  std::shared_ptr<hvtest::TestLocationDevice> device = std::make_shared<hvtest::TestLocationDevice>();
  // Posts in order of arrival. A null entry is a real post and means that no position was found.
  std::vector<std::shared_ptr<const hv::TSLLocationModel>> posted;
};

TEST_F(TSLLocationManagerTest, TheFirstGeocoderNamesTheFixAndASecondRequestWaitsForIt) {
  EXPECT_EQ(&hv::TSLLocationManager::sharedInstance(), &manager()) << "installed as the core's";
  manager().requestLocation();
  manager().requestLocation();
  EXPECT_EQ(device->providersMade(), 1);
  EXPECT_EQ(device->authorizationRequests(), 1);
  device->grant();
  device->fix(kShanghaiLng, kShanghaiLat);
  ASSERT_TRUE(pumpUntil([&] { return !posted.empty(); }));
  ASSERT_EQ(posted.size(), 1u);
  ASSERT_NE(posted[0], nullptr);
  const auto& place = *posted[0];
  EXPECT_EQ(place.status, "0");
  EXPECT_EQ(place.simpleAddress, "上海市黄浦区人民大道");
  EXPECT_EQ(place.streetNumber, "200号");
  EXPECT_EQ(place.business, "人民广场");
  ASSERT_TRUE(place.locationPOIArray);
  ASSERT_EQ(place.locationPOIArray->size(), 1u);
  EXPECT_EQ(place.locationPOIArray->front().name, "上海博物馆");
  EXPECT_DOUBLE_EQ(place.lng, kShanghaiLng);
  EXPECT_FALSE(manager().isLocated());

  const auto sent = site().requestsTo("/geocoder/v2/");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query, "ak=qW3rTz8YpLm2NcV6bXs9KdJh&location=31.230416,121.473701&output=json&pois=1");
  EXPECT_EQ(geocodings("/maps/api/geocode/json"), 0u);
  ASSERT_NE(manager().getGeocoderCache(), nullptr);
  EXPECT_EQ(manager().getGeocoderCache()->city, "上海市");

  device->move(kShanghaiLng + 0.0005, kShanghaiLat);  // about 50 m: within the filter
  device->move(kShanghaiLng + 0.01, kShanghaiLat);    // about 950 m
  // At this latitude a degree of longitude is about 95 km, so the moves are some 48 m and 950 m.
  // Only the second may add a post.
  ASSERT_TRUE(pumpUntil([&] { return posted.size() == 2; }));
  // Lets a stray geocoding finish first, so that the count below would show it.
  manager().queue().waitUntilAllOperationsAreFinished();
  EXPECT_EQ(geocodings("/geocoder/v2/"), 2u);
  EXPECT_DOUBLE_EQ(posted[1]->lng, kShanghaiLng + 0.01);
}

TEST_F(TSLLocationManagerTest, AWrongKeyTurnsToTheSecondGeocoder) {
  hv::TSLKitSettings::shared().setGeocoderKey("wrong");
  locateAt(kShanghaiLng, kShanghaiLat);
  ASSERT_NE(posted[0], nullptr);
  // The status tells the geocoders apart: the first answers "0", the second "OK" and without
  // points of interest.
  EXPECT_EQ(posted[0]->status, "OK");
  EXPECT_EQ(posted[0]->city, "上海市");
  EXPECT_EQ(posted[0]->street, "人民大道");
  EXPECT_FALSE(posted[0]->locationPOIArray);
  EXPECT_DOUBLE_EQ(posted[0]->lat, kShanghaiLat);
  EXPECT_EQ(geocodings("/maps/api/geocode/json"), 1u);
}

TEST_F(TSLLocationManagerTest, WithBothGeocodersDownOnlyANearbyStoredAddressStandsIn) {
  // This first address, fetched while the geocoders still work, is the stored one the later moves
  // are measured against.
  locateAt(kShanghaiLng, kShanghaiLat);
  for (const char* path : {"/geocoder/v2/", "/maps/api/geocode/json"}) site().inject(path, {.status = 500});
  device->move(kShanghaiLng + 0.005, kShanghaiLat);  // about 480 m
  ASSERT_TRUE(pumpUntil([&] { return posted.size() == 2; }));
  EXPECT_EQ(posted[1]->city, "上海市") << "the stored reply lies within 1 km";
  EXPECT_DOUBLE_EQ(posted[1]->lng, kShanghaiLng + 0.005);

  // Roughly a thousand kilometres away: the post still comes, with the new coordinates but empty
  // address fields, and is not null.
  device->move(116.4074, 39.9042);
  ASSERT_TRUE(pumpUntil([&] { return posted.size() == 3; }));
  EXPECT_EQ(posted[2]->city, "") << "an address of another city is no answer";
  EXPECT_EQ(posted[2]->formattedAddress, "");
  EXPECT_DOUBLE_EQ(posted[2]->lat, 39.9042);
}

TEST_F(TSLLocationManagerTest, DenialFailureOrSilenceReportNoPositionAndStartAfresh) {
  struct Case {
    const char* name;
    std::function<void(hvtest::TestLocationDevice&)> happen;
  };
  const Case cases[] = {
      {"denial", [](auto& d) { d.deny(); }},
      {"failure", [](auto& d) { d.grant(), d.fail(); }},
      {"silence", [](auto& d) { d.grant(), ui::testing::advanceTime(hv::TSLKitSettings::shared().locationTimeOut()); }},
  };
  for (const auto& c : cases) {
    posted.clear();
    // The device counts providers over all rounds, so each round compares with its own start: the
    // first goes from 0 to 2, one for the failed request and one for the retry.
    const int made = device->providersMade();
    manager().requestLocation();
    c.happen(*device);
    // There is no pumping before this check, so the null must be posted while the event itself is
    // being handled.
    ASSERT_EQ(posted.size(), 1u) << c.name;
    EXPECT_EQ(posted[0], nullptr) << c.name;
    EXPECT_FALSE(manager().isLocated()) << c.name;
    EXPECT_FALSE(device->updating()) << c.name;
    manager().requestLocation();
    EXPECT_EQ(device->providersMade(), made + 2) << c.name << ": a new request starts again";
    // Drops the retry, which is still waiting for permission, before the next case begins.
    manager().resetForTesting();
  }
}

TEST_F(TSLLocationManagerTest, ARequestAfterAnAddressReportsItAtOnceThenAFreshFix) {
  locateAt(kShanghaiLng, kShanghaiLat);
  manager().requestLocation();
  ASSERT_EQ(posted.size(), 2u) << "the known address, before the call returns";
  // Compares pointers: the very same location object is posted again, not an equal copy.
  EXPECT_EQ(posted[1], posted[0]);
  device->fix(kShanghaiLng, kShanghaiLat);
  ASSERT_TRUE(pumpUntil([&] { return posted.size() == 3; }));
  EXPECT_EQ(posted[2]->city, "上海市");
}

}  // namespace
