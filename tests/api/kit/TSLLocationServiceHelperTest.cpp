/*
 * Feeds damaged and partial replies to the two location parsers and then reads the stored location
 * back from the user defaults. Text that is not a JSON object gives no model, while an object with
 * odd members gives a model whose unusable parts are empty.
 */
#include <gtest/gtest.h>

#include "api/kit/TSLLocationService.h"
#include "core/HVUserDefaults.h"
#include "support/SiteTest.h"

namespace {

using hv::TSLLocationServiceHelper;

TEST(TSLLocationServiceHelperTest, OddRepliesReadAsEmptyPartsNeverAsACrash) {
  EXPECT_FALSE(TSLLocationServiceHelper::getBaiduLocationWithJson("<html>"));
  EXPECT_FALSE(TSLLocationServiceHelper::getGoogleLocationWithJson("[1,2]"));

  const auto baidu = TSLLocationServiceHelper::getBaiduLocationWithJson(
      R"({"status":0,"result":{"location":"x","addressComponent":{"city":7,"district":[]},"pois":[3,{"point":1}]}})");
  ASSERT_TRUE(baidu);
  EXPECT_EQ(baidu->status, "0");
  EXPECT_EQ(baidu->city, "7");
  // The district is an array and reads as empty, so only the city, itself read from the number 7,
  // is left in the address.
  EXPECT_EQ(baidu->simpleAddress, "7");
  ASSERT_TRUE(baidu->locationPOIArray);
  // The bare 3 is dropped; the object stays even though its point is not usable.
  EXPECT_EQ(baidu->locationPOIArray->size(), 1u);

  const auto two = TSLLocationServiceHelper::getGoogleLocationWithJson(
      R"({"status":"OK","results":[{"address_components":[{"long_name":"路"},{"long_name":"区"}],
          "geometry":{"location":{"lat":31.2,"lng":"121.4"}}}]})");
  ASSERT_TRUE(two);
  // Components are taken by position: the first is the street, the second the district, and the
  // absent ones stay empty.
  EXPECT_EQ(two->street, "路");
  EXPECT_EQ(two->district, "区");
  EXPECT_EQ(two->city, "") << "missing components stay empty";
  EXPECT_EQ(two->province, "");
  EXPECT_FLOAT_EQ(static_cast<float>(two->lat), 31.2f);

  const auto none = TSLLocationServiceHelper::getGoogleLocationWithJson(R"({"status":"ZERO_RESULTS","results":[]})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, "ZERO_RESULTS");
  // An empty result list leaves the array absent, not present with no entries.
  EXPECT_FALSE(none->locationPOIArray);
}

class TSLLocationServiceTest : public hvtest::SiteTest {};

TEST_F(TSLLocationServiceTest, AStoredValueOfTheWrongKindCountsAsNone) {
  EXPECT_FALSE(hv::TSLLocationService::getGeocoderCache()) << "a fresh install";
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value(42), "tsl_location_0");
  EXPECT_FALSE(hv::TSLLocationService::getGeocoderCache());
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::string(R"({"status":"OK","results":[]})"),
                                                       "tsl_location_1");
  // The 42 is still stored under tsl_location_0, so this model can only come from the text under
  // tsl_location_1.
  ASSERT_TRUE(hv::TSLLocationService::getGeocoderCache());
  EXPECT_EQ(hv::TSLLocationService::getGeocoderCache()->status, "OK");
}

}  // namespace
