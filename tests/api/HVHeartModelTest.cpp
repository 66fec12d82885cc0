/*
 * Checks how a heartbeat reply body becomes a heart model with optional parts. The test texts go
 * through heartOf, which parses them and hands the body to the model, and the tests then look at
 * which parts exist and what they hold. A part that is missing or of the wrong kind is absent,
 * while a part that is there without a usable count reads as 0.
 */
#include "api/HVHeartModel.h"

#include "core/HVJson.h"

#include <gtest/gtest.h>

#include <limits>

namespace hv {
namespace {

// Text that does not parse fails the test but still yields a model, because a null body is passed
// on instead of dereferencing an empty result.
HVHeartModel heartOf(std::string_view bodyJson) {
  HVHeartModel model;
  const auto body = parseJson(bodyJson);
  EXPECT_TRUE(body) << bodyJson;
  model.parseHeartWithBody(body ? &*body : nullptr);
  return model;
}

TEST(HVHeartModel, OnlyThePartsSentArePresent) {
  const auto model = heartOf(R"({"externInfo":{"heartPeriod":"30000","pmPeriod":5000}})");
  ASSERT_TRUE(model.externInfoModel);
  // The periods keep the JSON kind they were sent in, so "30000" stays a string and 5000 stays a
  // number.
  EXPECT_EQ(model.externInfoModel->heartPeriod, json::value("30000"));
  EXPECT_EQ(model.externInfoModel->pmPeriod, json::value(5000));
  EXPECT_FALSE(model.replyInfoModel);
  EXPECT_FALSE(model.atInfoModel);
  EXPECT_FALSE(model.friendInfoModel);
  EXPECT_FALSE(model.pmInfos);
}

TEST(HVHeartModel, ReadsCountsAndConversations) {
  const auto model = heartOf(R"({"replyInfo":{"count":"3","time":"1700000000000"},"atMeInfo":{"count":3},
      "friendInfo":{},"pmInfos":[{"fromUid":12,"plid":"7","pmid":8,"time":1700000000000},"junk",{}]})");
  EXPECT_EQ(model.replyInfoModel->count, 3);
  EXPECT_EQ(model.replyInfoModel->time, json::value("1700000000000"));
  EXPECT_EQ(model.atInfoModel->count, 3);
  ASSERT_TRUE(model.friendInfoModel);
  // An empty object still counts as a present part, and its count falls back to 0.
  EXPECT_EQ(model.friendInfoModel->count, 0);
  ASSERT_TRUE(model.pmInfos);
  // "junk" is dropped because it is not an object, while {} is kept, so three entries leave two.
  ASSERT_EQ(model.pmInfos->size(), 2u);
  EXPECT_EQ((*model.pmInfos)[0].fromUid, "12");
  EXPECT_EQ((*model.pmInfos)[0].pmid, "8");
  EXPECT_FALSE((*model.pmInfos)[1].fromUid);  // absent, never "(null)"
}

TEST(HVHeartModel, WrongKindsGiveAbsentParts) {
  const auto model = heartOf(R"({"externInfo":[1],"replyInfo":"3","atMeInfo":{"count":null},"pmInfos":{"fromUid":1}})");
  EXPECT_FALSE(model.externInfoModel);
  EXPECT_FALSE(model.replyInfoModel);
  EXPECT_EQ(model.atInfoModel->count, 0);
  EXPECT_FALSE(model.pmInfos);
  EXPECT_FALSE(heartOf("[]").externInfoModel);
}

TEST(HVHeartModel, CountsBeyondThirtyTwoBitsSaturate) {
  // 4294967296 is 2 to the power 32, so plain narrowing to 32 bits would give 0 and hide the
  // unread replies.
  const auto model = heartOf(R"({"replyInfo":{"count":4294967296},"atMeInfo":{"count":"-99999999999"}})");
  EXPECT_EQ(model.replyInfoModel->count, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(model.atInfoModel->count, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace hv
