#include "core/HVStatistics.h"

#include "core/HVRecordingAnalytics.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

class HVStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { HVAnalytics::setInstance(&recorder_); }
  // The recorder dies with the fixture, so the global pointer must be taken back first.
  void TearDown() override { HVAnalytics::setInstance(nullptr); }
  HVRecordingAnalytics recorder_;
};

TEST_F(HVStatisticsTest, ParametersGoWithAnEventOnlyWhenBothValueAndKeyAreGiven) {
  // The last two arguments are the value and its key, which together make one parameter. The calls
  // below leave out one or both, and still have to record the event, with empty parameters.
  HVStatistics::HVStatisticsWithEvent(HVStatistics::kEventSearch, std::nullopt, "天气", std::string(HVStatistics::kSearchKeyword));
  HVStatistics::HVStatisticsWithEvent(HVStatistics::kEventLike, "label", "value", std::nullopt);
  HVStatistics::HVStatisticsWithEvent(HVStatistics::kEventReply, std::nullopt, std::nullopt, "key");
  HVStatistics::HVStatisticsWithEvent(HVStatistics::kEventPublish, {{"a", "b"}});

  const auto records = recorder_.records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].name, "搜索事件");
  EXPECT_EQ(records[0].parameters, (boost::json::object{{"关键词", "天气"}}));
  EXPECT_EQ(records[1].label, "label");
  EXPECT_TRUE(records[1].parameters.empty());
  EXPECT_TRUE(records[2].parameters.empty());
  EXPECT_EQ(records[3].parameters, (boost::json::object{{"a", "b"}}));
}

TEST_F(HVStatisticsTest, TheStandInKeepsOnlyTheLatestCallsInMemory) {
  // With 500 calls more than are kept, pages 0 to 499 drop out and "page 500" becomes the oldest.
  const auto total = HVRecordingAnalytics::kRecordsKept + 500;
  for (std::size_t i = 0; i < total; ++i) recorder_.beginPage("page " + std::to_string(i));
  const auto records = recorder_.records();
  ASSERT_EQ(records.size(), HVRecordingAnalytics::kRecordsKept);
  EXPECT_EQ(records.front().name, "page 500");
  EXPECT_EQ(records.back().name, "page " + std::to_string(total - 1));
}

TEST_F(HVStatisticsTest, TheStandInCanLogEachCallAsOneJsonLine) {
  hvtest::TempDir dir;
  recorder_.setLogFile(dir.path() / "analytics.log");
  recorder_.startSession("tessaly_key", "tessaly");
  HVStatistics::HVStatisticsWithEvent(HVStatistics::kEventLike, std::nullopt, std::nullopt, std::nullopt);
  // The log is read while the recorder is still alive, so each line must have reached the file by
  // the time its call returned.
  std::ifstream log(dir.path() / "analytics.log");
  std::string first, second, third;
  std::getline(log, first);
  std::getline(log, second);
  EXPECT_FALSE(std::getline(log, third));
  EXPECT_EQ(first, R"({"kind":"session","name":"tessaly_key","parameters":{"channel":"tessaly"}})");
  EXPECT_EQ(second, R"({"kind":"event","name":"赞","parameters":{}})");
}

}  // namespace
}  // namespace hv
