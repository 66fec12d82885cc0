/*
 * Small JSON texts go through parseJson, and the tests check how the readers turn the resulting
 * value into a boolean, text, an integer or a double. The readers take a pointer, so a null
 * pointer stands for a value that is not there. The later tests cover the container helpers, the
 * input the parser refuses and the bound on the number of values in a text.
 */
#include "core/HVJson.h"

#include <gtest/gtest.h>

using namespace hv;

TEST(HVJson, BooleanOfFollowsTheTruthRule) {
  // The text rows fit one reading: skip leading blanks, a sign and zeros, then judge the next
  // character. "  -007" comes to 7 and is true, while "000" runs out and is false. A number is
  // true when it is not zero, so 0.5 must not be cut to an integer first.
  const struct { const char* json; bool expected; } cases[] = {
      {"1", true},          {"0", false},       {"\"1\"", true},    {"\"0\"", false},
      {"\"true\"", true},   {"\"false\"", false}, {"\"  -007\"", true}, {"\"Yes\"", true},
      {"\"000\"", false},   {"null", false},    {"[1]", false},     {"{\"a\":1}", false},
      {"0.5", true},        {"true", true},     {"\"\"", false},    {"\"+t\"", true},
  };
  for (const auto& c : cases) {
    const auto v = parseJson(c.json);
    // Stops before the dereference below, which needs a parsed value.
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(booleanOf(&*v), c.expected) << c.json;
  }
  EXPECT_FALSE(booleanOf(nullptr));
}

TEST(HVJson, TextAndIntegerOfReadEveryKind) {
  // An integer read from text skips blanks and stops at the first character that is no digit: "
  // 42x" gives 42, though its text keeps the blank and the x. A double without a fraction loses
  // its point, so 2.0 reads as "2".
  const struct { const char* json; const char* text; std::int64_t integer; } cases[] = {
      {"\"abc\"", "abc", 0},  {"12", "12", 12},       {"\" 42x\"", " 42x", 42},
      {"-3", "-3", -3},       {"1.5", "1.5", 1},      {"2.0", "2", 2},
      {"null", "<null>", 0},  {"true", "1", 1},       {"[1,2]", "[1,2]", 0},
  };
  for (const auto& c : cases) {
    const auto v = parseJson(c.json);
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(textOf(&*v), c.text) << c.json;
    EXPECT_EQ(integerOf(&*v), c.integer) << c.json;
  }
  // An absent value reads as "(null)", a JSON null as "<null>". Callers that must not show either
  // for a missing value have textIfPresent.
  EXPECT_EQ(textOf(nullptr), "(null)");
  EXPECT_EQ(integerOf(nullptr), 0);
  EXPECT_FALSE(textIfPresent(nullptr));
}

TEST(HVJson, NumbersNoDoubleOrIntegerHoldsReadAsAbsent) {
  // Here real is what finiteDoubleOf gives and whole what wholePartOf gives. Fractions are cut
  // towards zero, so -3.7 becomes -3. The lowest integer, -2^63, is exact as a double and is
  // accepted, while 1e19 is a fine double but beyond the integer range. Text without digits counts
  // as 0, not as absent.
  const struct {
    const char* json;
    std::optional<double> real;
    std::optional<std::int64_t> whole;
  } cases[] = {
      {"12.9", 12.9, 12},
      {"\"-3.7\"", -3.7, -3},
      {"\"abc\"", 0.0, 0},
      {"1e19", 1e19, std::nullopt},
      {"-1e300", -1e300, std::nullopt},
      {"\"1e300\"", 1e300, std::nullopt},
      {"\"1e400\"", std::nullopt, std::nullopt},
      {"\"-inf\"", std::nullopt, std::nullopt},
      {"\"nan\"", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
      {"[1]", std::nullopt, std::nullopt},
      {"-9223372036854775808", -9223372036854775808.0, INT64_MIN},
      {"9223372036854775807", 9223372036854775807.0, std::nullopt},  // rounds to 2^63 as a double
  };
  for (const auto& c : cases) {
    const auto v = parseJson(c.json);
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(finiteDoubleOf(&*v), c.real) << c.json;
    EXPECT_EQ(wholePartOf(&*v), c.whole) << c.json;
    // doubleOf gives the same number but turns an absent one into 0, so the same column serves
    // both.
    EXPECT_EQ(doubleOf(&*v), c.real.value_or(0)) << c.json;
  }
  const auto infinite = parseJson("1e400");  // how a reply's overflowing number arrives
  // The parser accepts the number as a double, so a successful parse does not promise a finite
  // value; the readers filter it.
  ASSERT_TRUE(infinite && infinite->is_double());
  EXPECT_FALSE(finiteDoubleOf(&*infinite));
  EXPECT_EQ(doubleOf(&*infinite), 0);
  EXPECT_EQ(textOf(&*infinite), "(null)");
  EXPECT_FALSE(textIfPresent(&*infinite));
  EXPECT_FALSE(wholePartOf(nullptr));
}

TEST(HVJson, SafeGettersAndSettersNeverFault) {
  const auto v = parseJson(R"({"a":{"b":[10,20]},"s":"text"})");
  ASSERT_TRUE(v);
  // Each getter accepts the pointer the one before returned, so a chain needs a single check at
  // its end. The wrong kind of container gives null, as does a null input.
  EXPECT_EQ(integerOf(hv_objectAtIndex(hv_getObjectForKey(hv_getObjectForKey(*v, "a"), "b"), 1)), 20);
  EXPECT_EQ(hv_getObjectForKey(hv_getObjectForKey(*v, "s"), "b"), nullptr);
  EXPECT_EQ(hv_objectAtIndex(hv_getObjectForKey(*v, "a"), 0), nullptr);
  EXPECT_EQ(hv_objectAtIndex(nullptr, 0), nullptr);

  json::object m{{"k", "old"}};
  // The cast gives the null a pointer type. Setting it leaves the old entry alone instead of
  // erasing it.
  hv_setObject(m, static_cast<const json::value*>(nullptr), "k");
  EXPECT_EQ(m.at("k"), "old");

  json::array list;
  const json::value one = 1, two = 2;
  hv_insertObject(list, &one, 0);
  hv_insertObject(list, &two, 2);  // beyond the count: no change
  hv_insertObject(list, &two, 1);  // equal to the count: appends
  EXPECT_EQ(json::serialize(list), "[1,2]");
}

TEST(HVJson, ParseRejectsBrokenInputAndAllowsFragments) {
  EXPECT_FALSE(parseJson("{\"a\":"));
  EXPECT_FALSE(parseJson("<html>502</html>"));
  // The quotes are complete, but these bytes cannot occur in UTF-8.
  EXPECT_FALSE(parseJson("\"\xff\xfe\""));
  EXPECT_TRUE(parseJson("42"));
  // The brackets balance, so it is the depth of the nesting that is refused.
  EXPECT_FALSE(parseJson(std::string(100000, '[') + std::string(100000, ']')));
}

TEST(HVJson, ValueCountBoundSkipsTextsWhateverTheyHold) {
  // The expected bound is one plus the commas and opening brackets outside texts. The second row
  // has two commas and three brackets, hence 6, though it holds only five values.
  struct Case {
    const char* json;
    std::size_t bound;
  };
  const Case cases[] = {
      {"1", 1},
      {R"([1,2,{"a":[]}])", 6},           // an empty list counts once too many
      {R"(["a,[{", "b"])", 3},            // brackets and commas inside a text
      {R"(["\"[,", 1])", 3},              // an escaped quote does not end the text
      {R"(["\\", 1])", 3},                // an escaped backslash does not escape the quote
      {R"(["\\\", 1])", 2},               // three backslashes do: the text runs to the end
      {R"({"k":"v\\\\","l":[1,2]})", 5},  // four
      {R"("abc)", 1},                     // unterminated
      {"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonValueCountBound(c.json), c.bound) << c.json;
}
