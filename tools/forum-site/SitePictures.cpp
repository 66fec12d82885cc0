/*
 * Draws PNG pictures and QR codes in memory and maps seeds to picture addresses and back. Both
 * drawing methods fill a buffer of raw rows, which picturePngOf() wraps into a PNG without a
 * compression library. Nothing is stored: a seed and a size fix the picture's bytes, so an address
 * needs to carry no more than the seed, which seedOf() recovers.
 */
#include "SitePictures.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <array>
#include <charconv>
#include <cstdio>

namespace forumsite {

namespace {

// The CRC-32 that PNG chunks use, taken from offset `from` to the end. The table is built once, on
// the first call.
std::uint32_t crc32(const std::string& bytes, std::size_t from) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data. That is why `start`
// is taken after the length has been written.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const auto start = out.size();
  out += type;
  out += data;
  putBigEndian(out, crc32(out, start));
}

// A zlib stream of stored (uncompressed) blocks: valid everywhere, no compressor needed.
std::string storedZlib(const std::string& raw) {
  std::string out("\x78\x01", 2);
  std::size_t offset = 0;
  do {
    // A stored block has a 16-bit length, so 65535 is its limit: 70000 bytes become a block of
    // 65535 and a last one of 4465. Empty input still gets one empty last block, since the loop
    // body runs before its test.
    const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    // The format repeats the length with its bits inverted, low byte first like the length itself.
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw, offset, length);
    offset += length;
  } while (offset < raw.size());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream. Unlike the block lengths it is
  // written high byte first.
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(out, (b << 16) | a);
  return out;
}

// Rows that each start with their filter byte; colour type 0 is grey, 2 RGB, both 8 bits.
std::string picturePngOf(int width, int height, char colourType, const std::string& raw) {
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  // Bit depth 8, the colour type, then compression, filter and interlace methods, all 0. The
  // braces build the string byte by byte, so the zero bytes are kept; with the two sizes the
  // header is 13 bytes.
  header += std::string{'\x08', colourType, '\x00', '\x00', '\x00'};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", storedZlib(raw));
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string SitePictures::drawCodePng(const std::string& text, int side) {
  const auto matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                          .setMargin(2)
                          .setEncoding(ZXing::CharacterSet::UTF8)
                          .encode(text, side, side);
  std::string raw;
  for (int y = 0; y < matrix.height(); ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < matrix.width(); ++x) raw.push_back(matrix.get(x, y) ? '\x00' : '\xFF');
  }
  // The size comes from the matrix, not from `side`, so the header agrees with the rows just
  // written.
  return picturePngOf(matrix.width(), matrix.height(), 0, raw);
}

std::string SitePictures::drawPng(std::uint32_t seed, int width, int height) {
  // Each base colour lies within 80..229. Seed 7 gives red 80 + 259 % 150 = 189, green 80 + 637 %
  // 150 = 117 and blue 80 + 371 % 150 = 151.
  const int r0 = 80 + static_cast<int>(seed * 37 % 150), g0 = 80 + static_cast<int>(seed * 91 % 150),
            b0 = 80 + static_cast<int>(seed * 53 % 150);
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // Diagonal stripes 12 pixels wide, shifted by the seed, that brighten red alone. Red can
      // reach 229 + 30 = 259, hence the cap at 255, without which the byte would wrap to nearly
      // black.
      const int band = ((x + y + static_cast<int>(seed)) / 12) % 2 ? 30 : 0;
      raw.push_back(static_cast<char>(std::min(255, r0 + band)));
      raw.push_back(static_cast<char>(std::min(255, g0 + y * 40 / height)));
      raw.push_back(static_cast<char>(std::min(255, b0 + x * 40 / width)));
    }
  }
  return picturePngOf(width, height, 2, raw);
}

std::string SitePictures::pathOf(std::uint32_t seed) { return "/forum-site/pic/" + std::to_string(seed) + ".png"; }

std::string SitePictures::previewPathOf(std::uint32_t seed) {
  return "/forum-site/photo/" + std::to_string(seed) + "_xgsize.png";
}

// The shape repeats every five seeds: seed 7 picks entry 2, which is 16 by 9.
std::pair<int, int> SitePictures::previewAspectOf(std::uint32_t seed) {
  static constexpr std::array<std::pair<int, int>, 5> kAspects{{{4, 3}, {3, 4}, {16, 9}, {1, 2}, {1, 1}}};
  return kAspects[seed % kAspects.size()];
}

// Height over width in at most four significant digits, without trailing zeros: seed 7 gives
// "0.5625", seed 8 gives "2".
std::string SitePictures::previewRatioOf(std::uint32_t seed) {
  const auto [across, down] = previewAspectOf(seed);
  char text[16];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(down) / across);
  return text;
}

// The folder may stand anywhere in the address, so a host in front does no harm. Parsing stops at
// the first non-digit, so "7_xgsize.png" yields 7; a missing number or one beyond 32 bits yields
// nothing.
std::optional<std::uint32_t> SitePictures::seedOf(std::string_view address) {
  for (const std::string_view folder : {"/forum-site/pic/", "/forum-site/photo/"}) {
    const auto at = address.find(folder);
    if (at == std::string_view::npos) continue;
    const auto digits = address.substr(at + folder.size());
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (error == std::errc() && end != digits.data()) return seed;
  }
  return std::nullopt;
}

}  // namespace forumsite
