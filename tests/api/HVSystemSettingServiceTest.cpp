#include "api/HVSystemSettingService.h"

#include "core/HVJson.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

constexpr const char* kSettingKey = "URL_SUFFIX_USER_SETTING";
constexpr const char* kUpdatePath = "/picsdk/push/update.do";

std::string fieldOf(const forumsite::RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? "<missing>" : it->second;
}

class HVSystemSettingServiceTest : public hvtest::SiteTest {};

TEST_F(HVSystemSettingServiceTest, UploadsThePositionSwitchAndThePushToken) {
  HVSystemSettingService service;
  EXPECT_TRUE(service.systemSetLocationWithHidden(true)->rs);
  EXPECT_TRUE(service.systemSetLocationWithHidden(false)->rs);
  EXPECT_TRUE(service.systemSetLocationWithDeviceToken("a1b2c3")->rs);
  const auto requests = site().requestsTo(kSettingKey);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(*parseJson(fieldOf(requests[0], "setting")), *parseJson(R"({"body":{"settingInfo":{"hidden":"1"}}})"));
  EXPECT_EQ(*parseJson(fieldOf(requests[1], "setting")), *parseJson(R"({"body":{"settingInfo":{"hidden":"0"}}})"));
  EXPECT_EQ(*parseJson(fieldOf(requests[2], "setting")),
            *parseJson(R"({"body":{"settingInfo":{"deviceToken":"a1b2c3"}}})"));
  EXPECT_EQ(fieldOf(requests[0], "sdkVersion"), "2.4.0");
  const auto stored = site().db().query("SELECT hidden, device_token FROM member_switches");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("hidden"), "0");
  EXPECT_EQ(stored[0].at("device_token"), "a1b2c3");
}

TEST_F(HVSystemSettingServiceTest, UpdateNoticeSendsAPlainBodyAndReadsTheOffer) {
  const auto model = HVSystemSettingService().getUpdateNotice();
  const auto requests = site().requestsTo(kUpdatePath);
  ASSERT_EQ(requests.size(), 1u);
  std::set<std::string> keys;
  for (const auto& [key, value] : requests[0].fields) keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"forumKey", "forumId", "versionCode", "platType"}));
  EXPECT_EQ(fieldOf(requests[0], "versionCode"), "20400");
  EXPECT_EQ(fieldOf(requests[0], "platType"), "5");
  ASSERT_TRUE(model->rs);
  EXPECT_TRUE(model->isUpdateApp);
  EXPECT_EQ(model->versionName, "2.5.0");
  EXPECT_TRUE(booleanOf(&*model->showDetail));
}

TEST_F(HVSystemSettingServiceTest, AFailedUpdateRequestOffersNothing) {
  forumsite::Injection down;
  down.status = 502;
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
