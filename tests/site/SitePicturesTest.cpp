// The pictures the site draws are real PNG files that any decoder reads.
#include "SitePictures.h"
#include "site/PngWords.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

namespace {

using sitetest::bigEndian;

TEST(SitePicturesTest, DrawsAPngWhoseImageDataInflatesToEveryRow) {
  const auto png = forumsite::SitePictures::drawPng(7, 300, 250);
  // The signature has a fixed length of 8 bytes, and the first chunk follows directly: its length
  // at 8, its type at 12, width at 16, height at 20 and, after 13 bytes of data, its checksum at
  // 29.
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian(png, 16), 300u);
  EXPECT_EQ(bigEndian(png, 20), 250u);
  const auto idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // A chunk's length stands in the four bytes before its type and counts the data alone, so the
  // checksum, which covers type and data, runs over length + 4 bytes.
  const auto length = bigEndian(png, idat - 4);
  // The header and image chunks carry their checksums.
  EXPECT_EQ(bigEndian(png, 29), static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  EXPECT_EQ(bigEndian(png, idat + 4 + length),
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + idat), length + 4)));
  // Each row is one filter byte and 300 pixels of 3 bytes, 901 in all, so 250 rows make 225250
  // bytes. More data than that makes uncompress fail, and less shows in size.
  std::string rows(250 * (1 + 300 * 3), '\0');
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(png.data() + idat + 4), length),
            Z_OK);
  EXPECT_EQ(size, rows.size());
  // The closing chunk is 12 bytes: a zero length, the type and a checksum, so its type starts 8
  // from the end.
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

class SitePicturesServedTest : public hvtest::SiteTest {};

TEST_F(SitePicturesServedTest, PicturesAndUnknownFilesOverHttp) {
  httplib::Client client(site().baseUrl());
  const auto picture = client.Get(forumsite::SitePictures::pathOf(12));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  // Comparing with a second drawing also requires that the same number gives the same bytes each
  // time.
  EXPECT_EQ(picture->body, forumsite::SitePictures::drawPng(12));
  for (const char* missing : {"/forum-site/attachment/999.jpg", "/forum-site/attachment/x", "/forum-site/pic/"}) {
    const auto reply = client.Get(missing);
    ASSERT_TRUE(reply) << missing;
    EXPECT_EQ(reply->status, 404) << missing;
  }
}

}  // namespace
