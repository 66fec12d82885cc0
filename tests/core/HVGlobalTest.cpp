#include "core/HVGlobal.h"

#include "core/HVJson.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(HVLocalizedStringTest, GivesTheSimplifiedChineseTextOrTheKey) {
  EXPECT_EQ(HVLocalizedString("hvGlobal_intervalSinceNow_gg"), "刚刚");
  EXPECT_EQ(HVLocalizedString("request_error_normal"), "网络不给力，请稍后再试");
  EXPECT_EQ(HVLocalizedString("no_such_key_anywhere"), "no_such_key_anywhere");
}

TEST(IsEmptyTest, JsonValues) {
  struct Case {
    const char* json;
    bool empty;
  };
  const Case cases[] = {
      {"0", true},         {"0.0", true},       {"-0.0", true},     {"1", false},     {"0.5", false},
      {"false", true},     {"true", false},     {"null", true},     {"[]", true},     {"[1,2]", true},
      {"{}", true},        {"{\"a\":1}", true}, {"\"\"", true},     {"\" \\t\"", true},
      {"\"\\n\"", false},  {"\" x \"", false},  {"\"0\"", false},
  };
  for (const auto& c : cases) {
    auto value = parseJson(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(isEmpty(&*value), c.empty) << c.json;
  }
  EXPECT_TRUE(isEmpty(static_cast<const boost::json::value*>(nullptr)));
}

TEST(IsEmptyTest, Texts) {
  EXPECT_TRUE(isEmpty(""));
  EXPECT_TRUE(isEmpty(" \t "));
  EXPECT_FALSE(isEmpty("\n"));
  EXPECT_FALSE(isEmpty(std::string("a")));
  EXPECT_TRUE(isEmpty(std::optional<std::string>{}));
  EXPECT_FALSE(isEmpty(std::optional<std::string>{"x"}));
  EXPECT_TRUE(isEmpty(std::optional<boost::json::value>{boost::json::value(0)}));
}

}  // namespace
}  // namespace hv
