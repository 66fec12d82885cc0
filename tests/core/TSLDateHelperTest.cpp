#include "core/HVClock.h"
#include "core/TSLDateHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

class TSLDateHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    hv::HVClock::setForTesting([] { return kNow; });
  }
  void TearDown() override { hv::HVClock::setForTesting(nullptr); }
};

std::optional<std::string> textFor(const boost::json::value& stamp) {
  return hv::TSLDateHelper::intervalSinceNowWithYYMMDD(&stamp);
}

TEST_F(TSLDateHelperTest, AgesBecomeTheirShortTexts) {
  struct Case {
    std::int64_t ageSeconds;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {0, "刚刚"},           {59, "刚刚"},           {60, "1分钟前"},       {90, "1分钟前"},
      {3599, "59分钟前"},    {3600, "1小时前"},      {86399, "23小时前"},   {86400, "1天前"},
      {2592000, "30天前"},   {2592001, "2023/10/15"}, {31 * 86400, "2023/10/14"}, {-5, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto stampMs = (kNow - c.ageSeconds) * 1000;
    EXPECT_EQ(textFor(boost::json::value(stampMs)), c.text) << c.ageSeconds;
    EXPECT_EQ(textFor(boost::json::value(std::to_string(stampMs))), c.text) << c.ageSeconds << " as text";
  }
}

TEST_F(TSLDateHelperTest, WhatIsNoStampGivesNothing) {
  EXPECT_EQ(hv::TSLDateHelper::intervalSinceNowWithYYMMDD(nullptr), std::nullopt);
  EXPECT_EQ(textFor(boost::json::value(nullptr)), std::nullopt);
  EXPECT_EQ(textFor(boost::json::value("yesterday")), std::nullopt);
  EXPECT_EQ(textFor(boost::json::value("")), std::nullopt);
  EXPECT_EQ(textFor(boost::json::array{1, 2}), std::nullopt);
}

}  // namespace
