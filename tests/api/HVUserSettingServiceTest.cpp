/*
 * Runs the settings request against the local site and checks both ends: the query recorded by the
 * site and the model made from its reply. Each test calls the service first, then the fixture
 * reads the recorded request back, so the order matters. Injected replies cover a success without
 * a body and a dropped connection.
 */
#include "api/HVUserSettingService.h"

#include "core/HVJson.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

constexpr const char* kKey = "URL_SUFFIX_GET_SETTING";

class HVUserSettingServiceTest : public hvtest::SiteTest {
 protected:
  std::optional<json::value> sentQuery() {
    const auto requests = site().requestsTo(kKey);
    EXPECT_EQ(requests.size(), 1u);
    // With nothing recorded the count expectation has already failed; returning nullopt avoids
    // calling back() on an empty list.
    if (requests.empty()) return std::nullopt;
    return parseJson(hvtest::sentField(requests.back(), "getSetting"));
  }
};

TEST_F(HVUserSettingServiceTest, AsksForAllBoardsAndKeepsTheBody) {
  const auto model = HVUserSettingService().getUserSettingWithforumIds({"0"});
  EXPECT_EQ(sentQuery(), parseJson(R"({"body":{"postInfo":{"forumIds":"0"}}})"));
  ASSERT_TRUE(model->rs);
  ASSERT_TRUE(model->body);
  EXPECT_TRUE(model->body->contains("plugin"));
  const auto& boards = model->body->at("postInfo").as_array();
  EXPECT_FALSE(boards.empty());
}

TEST_F(HVUserSettingServiceTest, SeveralBoardsStayApart) {
  const auto model = HVUserSettingService().getUserSettingWithforumIds({"1", "2", "3"});
  // The ids travel as one comma-joined string, not as a JSON array.
  EXPECT_EQ(sentQuery(), parseJson(R"({"body":{"postInfo":{"forumIds":"1,2,3"}}})"));
  ASSERT_TRUE(model->body);
  EXPECT_EQ(model->body->at("postInfo").as_array().size(), 3u);
}

TEST_F(HVUserSettingServiceTest, NoBodyOrAFailureLeavesTheBodyAbsent) {
  forumsite::Injection noBody;
  noBody.body = R"({"rs":1,"head":{"errInfo":""}})";
  site().inject(kKey, noBody);
  auto model = HVUserSettingService().getUserSettingWithforumIds({"0"});
  // Success and the presence of a body are separate: rs 1 alone still counts as success.
  EXPECT_TRUE(model->rs);
  EXPECT_FALSE(model->body);

  forumsite::Injection broken;
  broken.dropConnection = true;
  site().inject(kKey, broken);
  model = HVUserSettingService().getUserSettingWithforumIds({"0"});
  EXPECT_FALSE(model->rs);
  EXPECT_FALSE(model->body);
  EXPECT_TRUE(model->errorInfo);
}

}  // namespace
}  // namespace hv
