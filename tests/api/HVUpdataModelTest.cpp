/*
 * Checks how an update reply turns into an offer and how a dotted version turns into a digit code.
 * updateOf hands each reply to a fresh model, so nothing carries over between cases. The version
 * checks call a static function and need no model.
 */
#include "api/HVUpdataModel.h"

#include "api/HVSystemSettingService.h"
#include "core/HVJson.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

HVUpdataModel updateOf(std::string_view replyJson) {
  HVUpdataModel model;
  const auto reply = parseJson(replyJson);
  EXPECT_TRUE(reply) << replyJson;
  model.parseUpdateWithDic(reply ? &*reply : nullptr);
  return model;
}

TEST(HVUpdataModel, FillsAnOfferWithDefaultsForMissingKeys) {
  const auto model = updateOf(R"({"rs":1,"logo_url":"http://x/logo.png",
      "update":{"id":5,"app_name":"霍尔凡","ver_name":"2.5.0","link":"https://x/app","desc":null,"logo_url":"no","size":"12"}})");
  EXPECT_TRUE(model.isUpdateApp);
  EXPECT_EQ(model.updateId, json::value(5));
  EXPECT_EQ(model.appName, "霍尔凡");
  EXPECT_EQ(model.versionName, "2.5.0");
  EXPECT_EQ(model.appDescription, "");
  EXPECT_EQ(model.logoUrl, "http://x/logo.png");  // only the top-level address
  // Neither showDetail nor type has a value in the reply, so their defaults stand: -1 and 0.
  EXPECT_EQ(model.showDetail, json::value(-1));
  EXPECT_EQ(model.type, json::value(0));
  EXPECT_EQ(model.size, json::value("12"));
}

TEST(HVUpdataModel, NoOfferWithoutAnUpdateObject) {
  for (const char* reply :
       {R"({"rs":1})", R"({"rs":1,"update":"x","logo_url":"a"})", R"({"rs":0,"update":{}})", "[1]", "7"}) {
    const auto model = updateOf(reply);
    EXPECT_FALSE(model.isUpdateApp) << reply;
    EXPECT_FALSE(model.versionName) << reply;
    EXPECT_FALSE(model.logoUrl) << reply;
  }
}

TEST(HVSystemSettingService, VersionCodePadsOneDigitParts) {
  // Parts after the first are padded to two digits and joined: 2, 04, 00. The first part stays as
  // it is, so "7" remains "7".
  EXPECT_EQ(HVSystemSettingService::versionCodeOf("2.4.0"), "20400");
  EXPECT_EQ(HVSystemSettingService::versionCodeOf("3.10"), "310");
  EXPECT_EQ(HVSystemSettingService::versionCodeOf("1.2.13"), "10213");
  EXPECT_EQ(HVSystemSettingService::versionCodeOf("7"), "7");
  EXPECT_EQ(HVSystemSettingService::versionCodeOf(std::nullopt), "");
}

}  // namespace
}  // namespace hv
