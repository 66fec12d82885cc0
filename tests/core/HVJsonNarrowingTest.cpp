// Wire numbers narrowed to 32 bits read as absent or saturate, never wrap.
#include "core/HVJson.h"

#include <gtest/gtest.h>

#include <limits>

namespace hv {
namespace {

constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
constexpr auto kMin = std::numeric_limits<std::int32_t>::min();

TEST(HVJsonNarrowing, OutOfRangeReadsAsAbsentOrSaturates) {
  struct Case {
    const char* json;
    std::optional<std::int32_t> inRange;
    std::int32_t saturated;
  };
  // A text is read up to its first character that does not fit, so "-7x" gives -7. Cutting
  // 4294967298 to 32 bits would leave a believable 2; it reads as absent in one function and as
  // kMax in the other.
  const Case cases[] = {
      {"2", 2, 2},
      {"\"-7x\"", -7, -7},
      {"2147483647", kMax, kMax},
      {"-2147483648", kMin, kMin},
      {"4294967298", std::nullopt, kMax},  // 2^32 + 2
      {"4294967296", std::nullopt, kMax},  // 2^32
      {"-2147483649", std::nullopt, kMin},
      {"1e300", std::nullopt, kMax},
      {"-1e300", std::nullopt, kMin},
      {"18446744073709551615", std::nullopt, kMax},
      {"\"99999999999999999999999\"", std::nullopt, kMax},
      {"null", 0, 0},
  };
  for (const auto& c : cases) {
    const auto value = parseJson(c.json).value();
    EXPECT_EQ(int32IfInRange(&value), c.inRange) << c.json;
    EXPECT_EQ(saturatedInt32Of(&value), c.saturated) << c.json;
  }
  // A missing value reads as 0, just as null does, so an empty result here means out of range and
  // not missing.
  EXPECT_EQ(int32IfInRange(nullptr), 0);
}

}  // namespace
}  // namespace hv
