/*
 * Checks how a millisecond timestamp in a JSON value becomes a short age text or a date. The
 * fixture pins the clock to kNow and the time zone to UTC, so each age has one exact text.
 */
#include "core/HVClock.h"
#include "core/TSLDateHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

class TSLDateHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 2592001 case falls at 22:13:19 on 15 October in UTC; two hours further east it would
    // already read 2023/10/16.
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
  // Units round down: 90 s is 1 minute and 86399 s is 23 hours. Exactly 30 days is still an age,
  // one second more is a date, and a stamp 5 s in the future gives nothing.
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

// Reply times no 64-bit integer holds read as no stamp, never as a date from a wrapped number.
TEST_F(TSLDateHelperTest, HugeStampsGiveNothing) {
  // The first value still fits a signed 64-bit integer but lies in the future. The second, if
  // wrapped to signed, would be -1 and read as a date in 1969.
  for (const char* json : {"9223372036854775807", "18446744073709551615", "1.8e19", "1e300", "-1e300"}) {
    const auto stamp = boost::json::parse(json);
    EXPECT_EQ(textFor(stamp), std::nullopt) << json;
  }
  // This stamp fits and lies in the past, so it gets a date, although kNow minus the stamp in
  // milliseconds would overflow a signed 64-bit integer.
  EXPECT_EQ(textFor(boost::json::value(-9223372036854775807LL)), "-292275055/5/16");
}

}  // namespace
