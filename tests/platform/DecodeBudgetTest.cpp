/*
 * These tests check that decoding refuses a frame too large for the image budget and cuts an
 * animation to the frames that fit. The inputs are built in memory: a PNG whose header lies about
 * its size, with its checksum made right again, and a GIF with a chosen canvas and frame count.
 * Small files can thus ask for huge amounts of pixels.
 */
#include <QBuffer>
#include <cstdint>
#include <string>

#include "platform/Image.h"
#include "support/PlatformTest.h"

namespace {

using ui::Image;

class DecodeBudgetTest : public hvtest::PlatformTest {};

// The bitwise form of the CRC-32 that PNG chunks carry.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // applied just when that bit is set.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A real one-pixel PNG whose header claims another size: the pixels are never there to decode.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  QImage pixel(1, 1, QImage::Format_ARGB32);
  pixel.fill(Qt::red);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  pixel.save(&buffer, "PNG");
  std::string bytes = encoded.toStdString();
  // Eight signature bytes, then the header chunk's length and type, put the width at 16 and the
  // height at 20. The checksum at 29 covers the type and 13 data bytes, 17 from offset 12, and
  // must be computed after both sizes are written.
  putBigEndian(bytes, 16, width);
  putBigEndian(bytes, 20, height);
  putBigEndian(bytes, 29, crc32(bytes.substr(12, 17)));
  return bytes;
}

// An animated GIF on a canvas of that size with one-pixel frames; each frame decodes to the whole canvas.
std::string gifOf(int width, int height, int frames) {
  std::string bytes = "GIF89a";
  // GIF stores its sizes low byte first.
  const auto le16 = [&bytes](int v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>((v >> 8) & 0xFF);
  };
  le16(width);
  le16(height);
  bytes += std::string("\x80\x00\x00", 3);              // a global table of two colours
  bytes += std::string("\xFF\x00\x00\x00\x00\xFF", 6);  // red, blue
  bytes += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int i = 0; i < frames; ++i) {
    bytes += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    bytes += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    bytes += std::string("\x02\x02\x44\x01\x00", 5);
  }
  bytes += ';';
  return bytes;
}

TEST_F(DecodeBudgetTest, AFrameOverTheBudgetIsNoPictureAndAnAnimationKeepsTheFramesThatFit) {
  EXPECT_FALSE(Image::fromData(pngClaiming(1, 1)).isNull()) << "the patched header itself decodes";
  EXPECT_TRUE(Image::fromData(pngClaiming(5000, 4000)).isNull()) << "80 MB of pixels in one frame";
  // Four bytes for each of these pixels comes to nearly 2^64, more than a signed 64-bit count can
  // hold, so the size check must not overflow into a small number.
  EXPECT_TRUE(Image::fromData(pngClaiming(0x7FFFFFFF, 0x7FFFFFFF)).isNull());

  const Image small = Image::fromData(gifOf(1000, 1000, 3));
  EXPECT_EQ(small.frames().size(), 3u) << "12 MB over all frames";
  const Image large = Image::fromData(gifOf(3000, 3000, 3));
  ASSERT_EQ(large.frames().size(), 1u) << "36 MB a frame: only the first fits";
  EXPECT_EQ(large.pixelSize(), (ui::Size{3000, 3000}));
  // An 8 by 8 frame has just 256 bytes of pixels, so by pixels alone all 20000 would come to about
  // 5 MB. Each is charged 4096 bytes instead, and the budget runs out first.
  EXPECT_EQ(Image::fromData(gifOf(8, 8, 20000)).frames().size(), Image::kDecodeBudgetBytes / 4096)
      << "tiny frames are counted at their bookkeeping";
}

}  // namespace
