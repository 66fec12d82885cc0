/*
 * Checks the text helpers for hashing, shortening, address escaping and byte counting, above all
 * where characters, UTF-16 units and bytes differ.
 */
#include "core/HVStringHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(HVStringHelpersTest, MD5) {
  EXPECT_EQ(hv::stringFromMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // An empty text has no digest here, rather than the MD5 of nothing.
  EXPECT_EQ(hv::stringFromMD5(""), std::nullopt);
}

TEST(HVStringHelpersTest, SubstringCountsUtf16Units) {
  struct Case {
    const char* text;
    std::size_t n;
    const char* expected;
  };
  // An emoji takes two UTF-16 units. Cutting "a😀bc" at 3 keeps it whole, while a cut at 2 would
  // split it, so the result falls back to "a...". A byte that is not valid UTF-8 counts as one
  // unit.
  const Case cases[] = {
      {"hello", 0, ""},          {"hello", 5, "hello"},        {"hello!", 5, "hello..."},
      {"你好世界", 2, "你好..."}, {"a😀b", 4, "a😀b"},           {"a😀bc", 3, "a😀..."},
      {"a😀bc", 2, "a..."},      {"ab\xff\xfe" "cd", 3, "ab\xff..."},
  };
  for (const auto& c : cases) EXPECT_EQ(hv::hv_substringToIndex(c.text, c.n), c.expected) << c.text << " " << c.n;
  EXPECT_EQ(hv::utf16Length("a😀你"), 4u);
}

TEST(HVStringHelpersTest, ParameterEscapingLeavesOnlyUnreservedCharacters) {
  EXPECT_EQ(hv::stringByURLEncodingStringParameter("aZ0-._~"), "aZ0-._~");
  EXPECT_EQ(hv::stringByURLEncodingStringParameter("!*'();:@&=+$,/?%#[] 你"),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20%E4%BD%A0");
}

TEST(HVStringHelpersTest, AddressEscapingKeepsReservedCharactersAndEscapes) {
  // A percent sign that begins a valid escape stays, so %26 is untouched while the lone one in
  // "100%" becomes %25. This is what makes a second pass change nothing.
  EXPECT_EQ(hv::stringByAddingAddressEscapes("http://h:1/a b?r=x/y&q=你&p=%26&z=100%"),
            "http://h:1/a%20b?r=x/y&q=%E4%BD%A0&p=%26&z=100%25");
  const std::string once = hv::stringByAddingAddressEscapes("http://h/\"<>|{}\\^`\n");
  EXPECT_EQ(once, "http://h/%22%3C%3E%7C%7B%7D%5C%5E%60%0A");
  EXPECT_EQ(hv::stringByAddingAddressEscapes(once), once);
}

TEST(HVStringHelpersTest, Gb18030CountsTwoBytesAHanCharacterAndFourOutsideTheTwoByteRange) {
  struct Case {
    std::string text;
    std::size_t bytes;
  };
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "你";
  // An invalid byte counts as four. The last row, 200 + 1, mixes both widths.
  const Case cases[] = {
      {"", 0},         {"abc", 3},      {"你好", 4},       {"a你b", 4},          {"😀", 4},
      {"€", 2},        {"\xff", 4},    {hundred, 200},  {hundred + "a", 201},
  };
  for (const auto& c : cases) EXPECT_EQ(hv::gb18030ByteCount(c.text), c.bytes) << c.text;
}

}  // namespace
