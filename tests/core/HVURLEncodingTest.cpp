/*
 * Checks that parameter encoding leaves only unreserved characters, escaping others byte by byte
 * in UTF-8, and that decoding reverses it.
 */
#include "core/HVURLEncoding.h"

#include <gtest/gtest.h>

namespace {

using hv::stringByURLDecodingStringParameter;
using hv::stringByURLEncodingStringParameter;

TEST(HVURLEncodingTest, OnlyUnreservedCharactersStay) {
  EXPECT_EQ(stringByURLEncodingStringParameter("Az09-._~"), "Az09-._~");
  EXPECT_EQ(stringByURLEncodingStringParameter("a@b"), "a%40b");
  EXPECT_EQ(stringByURLEncodingStringParameter("!*'();:@&=+$,/?%#[] "),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20");
  EXPECT_EQ(stringByURLEncodingStringParameter("中"), "%E4%B8%AD");
  EXPECT_EQ(stringByURLEncodingStringParameter("😀"), "%F0%9F%98%80");
  EXPECT_EQ(stringByURLEncodingStringParameter(""), "");
}

TEST(HVURLEncodingTest, DecodingRestoresAnyText) {
  // The 5000 percent signs grow to 15000 characters when encoded, which exercises long results as
  // well as the escape sign itself.
  const std::string texts[] = {"it's \"quoted\" & 100% 😀 中文", std::string(5000, '%'), "a+b=c\n"};
  for (const auto& text : texts) {
    EXPECT_EQ(stringByURLDecodingStringParameter(stringByURLEncodingStringParameter(text)), text);
  }
  // Decoding copies an incomplete or non-hexadecimal escape unchanged instead of failing or
  // dropping it.
  EXPECT_EQ(stringByURLDecodingStringParameter("100%"), "100%");
  EXPECT_EQ(stringByURLDecodingStringParameter("%zz%4"), "%zz%4");
}

}  // namespace
