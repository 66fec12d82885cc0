/*
 * Runs the two heartbeats of the heart service against the test site. The forum heartbeat is
 * checked by seeding unread rows or injecting a reply, then reading the returned model and the
 * recorded request. The platform heartbeat is checked from the requests alone and from the
 * installation row the site keeps. Who is logged in comes from shared user data, so the point at
 * which logIn runs decides what a request carries.
 */
#include "api/HVHeartService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

constexpr const char* kPlatformPath = "/message/heart.do";

// Member 7 becomes the current user; the token tk7 set here is the key under which the first test
// inserts its unread rows.
void logIn() {
  HVUserData::sharedInstance().resetForTesting(
      json::object{{"currentUid", "7"}, {"7", {{"uid", "7"}, {"token", "tk7"}, {"secret", "sc7"}}}});
}

class HVHeartServiceTest : public hvtest::SiteTest {};

TEST_F(HVHeartServiceTest, ForumHeartbeatReadsUnreadCountsAndConversations) {
  logIn();
  site().db().run("INSERT INTO heart_unread VALUES ('tk7', 'replyInfo', 2, 1765584000)");
  site().db().run("INSERT INTO heart_pm VALUES ('tk7', 12, 3, 44, 1765584001)");
  const auto model = HVHeartService().getHeartModel();
  ASSERT_TRUE(model->rs);
  ASSERT_TRUE(model->externInfoModel);
  EXPECT_EQ(model->externInfoModel->heartPeriod, json::value("60000"));
  EXPECT_EQ(model->replyInfoModel->count, 2);
  // No row was inserted for this part, yet it is expected to be there with a count of 0.
  EXPECT_EQ(model->atInfoModel->count, 0);
  ASSERT_TRUE(model->pmInfos);
  ASSERT_EQ(model->pmInfos->size(), 1u);
  EXPECT_EQ((*model->pmInfos)[0].fromUid, "12");
  const auto requests = site().requestsTo("URL_SUFFIX_NEWHEARTBEAT");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(hvtest::sentField(requests[0], "accessToken"), "tk7");
}

TEST_F(HVHeartServiceTest, AFailedHeartbeatHasNoParts) {
  forumsite::Injection failed;
  // The body does carry externInfo, so its absence from the model must come from rs being 0 and
  // not from missing data.
  failed.body = R"({"rs":0,"body":{"externInfo":{"heartPeriod":1}}})";
  site().inject("URL_SUFFIX_NEWHEARTBEAT", failed);
  const auto model = HVHeartService().getHeartModel();
  EXPECT_FALSE(model->rs);
  EXPECT_FALSE(model->externInfoModel);
}

TEST_F(HVHeartServiceTest, PlatformHeartbeatNamesTheInstallationButNotTheCredentials) {
  // The first beat goes out before the login and the second after it; requests[0] and requests[1]
  // below depend on this order.
  HVHeartService().requestTessalyHeartInfo();
  logIn();
  HVHeartService().requestTessalyHeartInfo();
  const auto requests = site().requestsTo(kPlatformPath);
  ASSERT_EQ(requests.size(), 2u);
  std::set<std::string> anonymous{"sdkVersion", "forumKey", "apphash",   "packageName",
                                  "appName",    "sdkType",  "forumType", "platType"};
  // Whether the machine has an IMSI value varies, so the field is expected exactly when the lookup
  // finds one.
  if (const auto imsi = HVServiceSupport::deviceValue("IMSI")) {
    anonymous.insert("imsi");
    EXPECT_EQ(hvtest::sentField(requests[0], "imsi"), *imsi);
  }
  // The whole key set is compared, so an additional field such as a token or a secret would fail
  // the test, not just a missing one.
  EXPECT_EQ(hvtest::sentKeys(requests[0]), anonymous);
  auto member = anonymous;
  member.insert("userId");
  EXPECT_EQ(hvtest::sentKeys(requests[1]), member);
  EXPECT_EQ(hvtest::sentField(requests[1], "userId"), "7");
  EXPECT_EQ(hvtest::sentField(requests[1], "sdkType"), "1");
  EXPECT_EQ(hvtest::sentField(requests[1], "forumType"), "7");
  EXPECT_EQ(hvtest::sentField(requests[1], "platType"), "5");
  if (HVServiceSupport::deviceValue("IMSI")) {
    // Both beats must land in the same installation row, with or without a login: one row counting
    // 2, not two rows counting 1.
    const auto rows = site().db().query("SELECT beats FROM installations");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("beats"), 2);
  }
}

}  // namespace
}  // namespace hv
