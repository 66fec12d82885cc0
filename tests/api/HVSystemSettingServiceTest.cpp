/*
 * Sends member settings and the update query to the local forum site, then checks the request
 * fields, the stored switches and the model read from the reply. Settings travel as JSON text
 * inside one field, while the update query sends plain fields to a path of its own. The tests make
 * their calls first and read the recorded requests afterwards.
 */
#include "api/HVSystemSettingService.h"

#include "core/HVJson.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

constexpr const char* kSettingKey = "URL_SUFFIX_USER_SETTING";
constexpr const char* kUpdatePath = "/picsdk/push/update.do";

class HVSystemSettingServiceTest : public hvtest::SiteTest {};

TEST_F(HVSystemSettingServiceTest, UploadsThePositionSwitchAndThePushToken) {
  HVSystemSettingService service;
  EXPECT_TRUE(service.systemSetLocationWithHidden(true)->rs);
  EXPECT_TRUE(service.systemSetLocationWithHidden(false)->rs);
  EXPECT_TRUE(service.systemSetLocationWithDeviceToken("a1b2c3")->rs);
  const auto requests = site().requestsTo(kSettingKey);
  ASSERT_EQ(requests.size(), 3u);
  // Both sides are compared as parsed JSON, so spacing in the sent text makes no difference.
  const auto sentSetting = [&](std::size_t i) { return parseJson(hvtest::sentField(requests[i], "setting")); };
  EXPECT_EQ(sentSetting(0), parseJson(R"({"body":{"settingInfo":{"hidden":"1"}}})"));
  EXPECT_EQ(sentSetting(1), parseJson(R"({"body":{"settingInfo":{"hidden":"0"}}})"));
  EXPECT_EQ(sentSetting(2), parseJson(R"({"body":{"settingInfo":{"deviceToken":"a1b2c3"}}})"));
  EXPECT_EQ(hvtest::sentField(requests[0], "sdkVersion"), "2.4.0");
  const auto stored = site().db().query("SELECT hidden, device_token FROM member_switches");
  ASSERT_EQ(stored.size(), 1u);
  // The third upload carries only the device token, yet hidden keeps the 0 from the second: an
  // upload changes just the switches it names.
  EXPECT_EQ(stored[0].at("hidden"), "0");
  EXPECT_EQ(stored[0].at("device_token"), "a1b2c3");
}

TEST_F(HVSystemSettingServiceTest, UpdateNoticeSendsAPlainBodyAndReadsTheOffer) {
  const auto model = HVSystemSettingService().getUpdateNotice();
  const auto requests = site().requestsTo(kUpdatePath);
  ASSERT_EQ(requests.size(), 1u);
  const std::set<std::string> plainBody{"forumKey", "forumId", "versionCode", "platType"};
  // The whole key set is compared, so a common field added to this request would fail here too.
  EXPECT_EQ(hvtest::sentKeys(requests[0]), plainBody);
  EXPECT_EQ(hvtest::sentField(requests[0], "versionCode"), "20400");
  EXPECT_EQ(hvtest::sentField(requests[0], "platType"), "5");
  ASSERT_TRUE(model->rs);
  EXPECT_TRUE(model->isUpdateApp);
  EXPECT_EQ(model->versionName, "2.5.0");
  EXPECT_TRUE(booleanOf(&*model->showDetail));
}

TEST_F(HVSystemSettingServiceTest, AFailedUpdateRequestOffersNothing) {
  forumsite::Injection down;
  down.status = 502;
  // The body is not JSON, so neither the status nor the text gives an offer. The caller still gets
  // a model to read.
  down.body = "bad gateway";
  site().inject(kUpdatePath, down);
  const auto model = HVSystemSettingService().getUpdateNotice();
  EXPECT_FALSE(model->rs);
  EXPECT_FALSE(model->isUpdateApp);
}

TEST_F(HVSystemSettingServiceTest, AboutRowKeepsItsTexts) {
  const auto row = HVSystemSettingService::aboutWithName("版本", "2.4.0");
  EXPECT_EQ(row->name, "版本");
  EXPECT_EQ(row->desc, "2.4.0");
}

}  // namespace
}  // namespace hv
