#include "api/HVHeartService.h"

#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>


namespace hv {
namespace {

std::string fieldOf(const forumsite::RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? "<missing>" : it->second;
}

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
  EXPECT_EQ(model->atInfoModel->count, 0);
  ASSERT_TRUE(model->pmInfos);
  ASSERT_EQ(model->pmInfos->size(), 1u);
  EXPECT_EQ((*model->pmInfos)[0].fromUid, "12");
  const auto requests = site().requestsTo("URL_SUFFIX_NEWHEARTBEAT");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(fieldOf(requests[0], "accessToken"), "tk7");
}

TEST_F(HVHeartServiceTest, AFailedHeartbeatHasNoParts) {
  forumsite::Injection failed;
  failed.body = R"({"rs":0,"body":{"externInfo":{"heartPeriod":1}}})";
  site().inject("URL_SUFFIX_NEWHEARTBEAT", failed);
  const auto model = HVHeartService().getHeartModel();
  EXPECT_FALSE(model->rs);
  EXPECT_FALSE(model->externInfoModel);
}

}  // namespace
}  // namespace hv
