/*
 * Covers the ad replies from raw JSON up to the service calls. The helper tests feed text straight
 * into the parsers and fix how wrong kinds, missing members and server errors read. The service
 * tests go through the local site, where a usable reply is also written to the user defaults and
 * serves as the fallback when a later one is broken or missing. The last test checks the picture
 * and click addresses built from an ad.
 */
#include <gtest/gtest.h>

#include "api/kit/TSLADService.h"
#include "api/kit/TSLADServiceHelper.h"
#include "api/kit/TSLADStringHelper.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVUserDefaults.h"
#include "support/SiteTest.h"

namespace {

using hv::TSLADServiceHelper;

TEST(TSLADServiceHelperTest, PositionRulesSplitAtCommas) {
  const auto model = TSLADServiceHelper::getAdPositionWithJson(
      R"({"rs":"1","errcode":"","dt1":"8097,8108","dt2":"","dt4":8096,"dt5":[1],"cycle":"30"})");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->rs, 1);
  EXPECT_EQ(model->cycle, 30);
  EXPECT_EQ(model->dt1, (std::vector<std::string>{"8097", "8108"}));
  // Splitting empty text gives one empty entry, while the missing dt3 below gives no entries at
  // all.
  EXPECT_EQ(model->dt2, (std::vector<std::string>{""}));
  EXPECT_EQ(model->dt4, (std::vector<std::string>{"8096"}));
  EXPECT_EQ(model->dt5, (std::vector<std::string>{""})) << "a list reads as empty text";
  EXPECT_TRUE(model->dt3.empty());
  // None of these is a complete JSON object, so the parser gives no model rather than an empty
  // one.
  for (const char* broken : {"", "[]", "12", "{\"rs\":", "<html>"}) {
    EXPECT_FALSE(TSLADServiceHelper::getAdPositionWithJson(broken)) << broken;
  }
}

TEST(TSLADServiceHelperTest, AdListReadsTheFirstPolistOnlyWithNumbersFromTextAnd64BitIds) {
  const auto ads = TSLADServiceHelper::getAdListWithJson(R"({"rs":1,"polist":[
      {"list":[{"aid":"12","dt":3,"gt":2,"gid":4294967397,"du":"http://x/?a=1&b=2","pu":"p.png","ratio":"2.5",
                "tracks":[{"type":1,"url":"http://t/1"},{"delay":3,"type":"2","url":"http://t/2"},7]},
               5,
               {"aid":[1],"dt":{"x":1},"tx":null,"tel":400}]},
      {"list":[{"aid":99}]}]})");
  ASSERT_TRUE(ads);
  // The bare 5 is skipped and the second polist entry with aid 99 is ignored, which leaves two of
  // the four candidates.
  ASSERT_EQ(ads->size(), 2u);
  const auto& first = *ads->at(0);
  EXPECT_EQ(first.aid, 12);
  // This is 2^32 + 101, so an id cut to 32 bits would read as 101.
  EXPECT_EQ(first.gid, 4294967397);
  EXPECT_EQ(first.du, "http://x/?a=1&b=2");
  EXPECT_DOUBLE_EQ(first.ratio, 2.5);
  EXPECT_EQ(first.po, 0);
  // The 7 is not an object and is dropped. The first track has no delay and reads 0; the second
  // has its type as text and reads 2.
  ASSERT_EQ(first.tracksArray.size(), 2u);
  EXPECT_EQ(first.tracksArray[0]->delay, 0);
  EXPECT_EQ(first.tracksArray[1]->type, 2);
  // An array or object where a number belongs reads as 0, null text as empty, and a number where
  // text belongs as its digits.
  const auto& odd = *ads->at(1);
  EXPECT_EQ(odd.aid, 0);
  EXPECT_EQ(odd.dt, 0);
  EXPECT_EQ(odd.tx, "");
  EXPECT_EQ(odd.tel, "400");
}

TEST(TSLADServiceHelperTest, ServerErrorsGiveOneErrorModelAndMissingListsNone) {
  struct Case {
    const char* reply;
    std::size_t count;
    int dt;
  };
  // A refusal, by rs 0 or by an errcode, gives a list with one error model. In the E1 case the
  // polist is not read, so dt stays 0 and not 3. With rs 1 and no usable list the result is
  // present but empty.
  const Case cases[] = {{R"({"rs":0})", 1, 0},
                        {R"({"rs":1,"errcode":"E1","polist":[{"list":[{"dt":3}]}]})", 1, 0},
                        {R"({"rs":1})", 0, 0},
                        {R"({"rs":1,"polist":{}})", 0, 0},
                        {R"({"rs":1,"polist":[{"list":"x"}]})", 0, 0}};
  for (const auto& c : cases) {
    const auto ads = TSLADServiceHelper::getAdListWithJson(c.reply);
    ASSERT_TRUE(ads) << c.reply;
    ASSERT_EQ(ads->size(), c.count) << c.reply;
    // front() needs at least one element, and the last three cases have none.
    if (c.count) {
      EXPECT_EQ(ads->front()->dt, c.dt);
    }
  }
  EXPECT_FALSE(TSLADServiceHelper::getAdListWithJson("not json"));
}

class TSLADServiceTest : public hvtest::SiteTest {
 protected:
  hv::TSLADService service() const {
    return hv::TSLADService(hv::TSLKitSettings::shared().adBaseUrl(), "Hq7bDemoSite2", "1", 0);
  }
};

TEST_F(TSLADServiceTest, RequestsCarryTheSiteKeyAndGetAdAsksForEveryPosition) {
  const auto position = service().haveAd();
  ASSERT_TRUE(position);
  EXPECT_EQ(position->rs, 1);
  const auto ads = service().getAd();
  ASSERT_TRUE(ads);
  EXPECT_GT(ads->size(), 10u);
  const auto sent = site().requestsTo("/clientapi/m/getAd.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().fields.find("ak")->second, "Hq7bDemoSite2");
  EXPECT_EQ(sent.front().fields.find("ch")->second, "1");
  EXPECT_EQ(sent.front().fields.find("uid")->second, "0");
  EXPECT_EQ(sent.front().fields.find("po")->second, "99");
  EXPECT_EQ(site().requestsTo("/clientapi/m/haveAd.do").front().fields.count("po"), 0u);

  // A refused key still gives a list: its single model carries the error code, so callers must
  // look there and not only at whether a list came back.
  const auto refused = hv::TSLADService(hv::TSLKitSettings::shared().adBaseUrl(), "wrong", "1", 0).getAd();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->size(), 1u);
  EXPECT_EQ(refused->front()->errorCode, "10001");
}

TEST_F(TSLADServiceTest, ABrokenOrMissingReplyFallsBackToTheStoredOneAndNeverReplacesIt) {
  ASSERT_TRUE(service().getAd());
  // The successful call above left its reply under this key; the copy is compared after each
  // broken reply.
  const auto stored = hv::HVUserDefaults::standardUserDefaults().stringForKey("tsl_ad_group");
  ASSERT_TRUE(stored);
  for (const char* broken : {"not json", "[1,2]", ""}) {
    site().inject("/clientapi/m/getAd.do", {.body = std::string(broken)});
    const auto ads = service().getAd();
    ASSERT_TRUE(ads) << broken;
    EXPECT_GT(ads->size(), 10u) << broken;
    EXPECT_EQ(hv::HVUserDefaults::standardUserDefaults().stringForKey("tsl_ad_group"), stored) << broken;
    site().clearInjections();
  }
  // This parses as an object, so unlike the broken replies it replaces the stored group. That is
  // why the call after the site stops gives one model instead of more than ten.
  site().inject("/clientapi/m/getAd.do", {.body = std::string(R"({"rs":0})")});
  EXPECT_EQ(service().getAd()->size(), 1u) << "rs 0 is a reply, and stored";
  site().clearInjections();
  site().stop();
  EXPECT_EQ(service().getAd()->size(), 1u);
  // A stored array stands where reply text is expected; with the site stopped there is no other
  // source.
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::array{1}, "tsl_ad_position");
  EXPECT_FALSE(service().haveAd()) << "a stored value of the wrong kind counts as none";
}

TEST_F(TSLADServiceTest, PictureVariantsOnlyOnTheAdServerAndClickLinksEscapeEachValue) {
  const std::string base = hv::TSLKitSettings::shared().adBaseUrl();
  EXPECT_EQ(hv::TSLADStringHelper::formatImageURLWithPath(base + "kit/ad/ad.png", hv::kkADDTShortImage),
            base + "kit/ad/ad.png.160x50.png");
  // An address outside the ad server keeps its path, with no size suffix added.
  EXPECT_EQ(hv::TSLADStringHelper::formatImageURLWithPath("http://other.test/ad.jpg", hv::kkADDTLongImage),
            "http://other.test/ad.jpg");
  hv::TSLADModel ad;
  // This is 2^32 + 42, so the link below also shows that the id is written in full.
  ad.aid = 4294967338;
  const auto link = hv::TSLADStringHelper::createAdUrlWithADModel(ad, "http://x.test/?a=1&b=2");
  EXPECT_TRUE(link.starts_with(base + "clientapi/m/linkAd.do?im=")) << link;
  // The & inside the target becomes %26, so b=2 stays part of du and does not turn into a
  // parameter of the link itself.
  EXPECT_NE(link.find("&du=http%3A%2F%2Fx.test%2F%3Fa%3D1%26b%3D2&aid=4294967338&po=0&ak=Hq7bDemoSite2&"),
            std::string::npos)
      << link;
  EXPECT_EQ(link.find("usa="), std::string::npos);
  EXPECT_EQ(link.find("appName="), std::string::npos);
}

}  // namespace
