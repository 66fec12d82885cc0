/*
 * Checks how square modules are parsed from text and then fetched from the local site. A refused
 * or unreadable reply gives no list, whereas an accepted reply without usable modules gives an
 * empty one, so callers can tell them apart.
 */
#include <gtest/gtest.h>

#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLSquareService.h"
#include "support/SiteTest.h"

namespace {

using hv::TSLSquareServiceHelper;

TEST(TSLSquareServiceHelperTest, RefusalsAndBrokenRepliesGiveNothingAndNumbersReadFromText) {
  // A missing rs counts as a refusal, just like rs 0, even when sdList itself is well formed.
  for (const char* nothing : {R"({"rs":0,"sdList":[{"mn":"a"}]})", R"({"sdList":[]})", "connection_fail", "[1]", ""}) {
    EXPECT_FALSE(TSLSquareServiceHelper::getSquareListWithJson(nothing)) << nothing;
  }
  EXPECT_EQ(TSLSquareServiceHelper::getSquareListWithJson(R"({"rs":1,"sdList":[]})")->size(), 0u);
  EXPECT_EQ(TSLSquareServiceHelper::getSquareListWithJson(R"({"rs":"1","sdList":{"mn":1}})")->size(), 0u);
  const auto modules = TSLSquareServiceHelper::getSquareListWithJson(
      R"({"rs":1,"sdList":[{"mn":"本地","mpic":"p","mid":"9007199254740993","act":"5","native_cat":"12"},3,
                          {"mn":[1],"mid":7,"act":{},"native_cat":null}]})");
  ASSERT_TRUE(modules);
  ASSERT_EQ(modules->size(), 2u);
  // This is 2^53 + 1, which a double cannot hold; going through one would give 9007199254740992.
  EXPECT_EQ(modules->at(0).mid, 9007199254740993);
  EXPECT_EQ(modules->at(0).act, 5);
  EXPECT_EQ(modules->at(0).nativeCat, 12);
  // The bare 3 was skipped, so index 1 is the third element, whose wrong-kind members read as
  // empty text or 0.
  EXPECT_EQ(modules->at(1).mn, "");
  EXPECT_EQ(modules->at(1).mid, 7);
  EXPECT_EQ(modules->at(1).act, 0);
}

class TSLSquareServiceTest : public hvtest::SiteTest {};

TEST_F(TSLSquareServiceTest, AsksForTheSquarePositionAndReadsTheSitesModules) {
  const hv::TSLSquareService service(hv::TSLKitSettings::shared().adBaseUrl(), "Hq7bDemoSite2", 0);
  const auto modules = service.getSquare();
  ASSERT_TRUE(modules);
  ASSERT_EQ(modules->size(), 5u);
  EXPECT_EQ(modules->at(1).mid, 7102);
  EXPECT_EQ(modules->at(4).act, 5);
  EXPECT_EQ(modules->at(4).nativeCat, 12);
  const auto sent = site().requestsTo("/clientapi/m/getSquare.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().fields.find("po")->second, "7001");
  EXPECT_EQ(sent.front().fields.find("uid")->second, "0");
  EXPECT_EQ(sent.front().fields.find("ut")->second, "0");
  EXPECT_EQ(sent.front().fields.count("im"), 1u);
  site().stop();
  // The earlier success is not used as a fallback: with the site stopped there is no list.
  EXPECT_FALSE(service.getSquare());
}

}  // namespace
