// The scanner on frames with codes drawn by a second, independent library.
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HelperProcess.h"
#include "support/MappedLibraries.h"
#include "web/scan/HVQRScanner.h"

namespace {

// A white 1280×720 frame.
struct Frame {
  int width = 1280;
  int height = 720;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(1280 * 720, 255);

  // Draws a code at (x, y), `side` pixels a side (`height` for bar codes).
  void draw(ZXing::BarcodeFormat format, const std::string& text, int x, int y, int side, int tall) {
    const auto matrix =
        ZXing::MultiFormatWriter(format).setMargin(4).encode(std::wstring(text.begin(), text.end()), side, tall);
    for (int row = 0; row < matrix.height(); ++row) {
      for (int column = 0; column < matrix.width(); ++column) {
        if (matrix.get(column, row)) pixels[static_cast<std::size_t>((y + row) * width + x + column)] = 0;
      }
    }
  }
  hv::HVGreyFrame grey() const { return {width, height, pixels.data()}; }
};

TEST(HVQRScannerTest, TheFirstCodeInTheWindowIsReadAndInterleavedTwoOfFiveNever) {
  if (!hvtest::runsAlone()) return;
  EXPECT_FALSE(hvtest::isMapped("libzbar")) << "the reader's library waits for the first scanner";
  hv::HVQRScanner scanner;
  EXPECT_TRUE(scanner.canRead());
  Frame qr;
  qr.draw(ZXing::BarcodeFormat::QRCode, "http://127.0.0.1:8870/download", 500, 200, 300, 300);
  EXPECT_EQ(scanner.firstSymbol(qr.grey()), "http://127.0.0.1:8870/download");
  EXPECT_EQ(scanner.firstSymbol(qr.grey(), {0, 0, 0.3, 0.3}), std::nullopt) << "outside the window nothing is read";

  Frame two;
  two.draw(ZXing::BarcodeFormat::QRCode, "first", 100, 200, 300, 300);
  two.draw(ZXing::BarcodeFormat::QRCode, "second", 800, 200, 300, 300);
  const auto found = scanner.firstSymbol(two.grey());
  ASSERT_TRUE(found);
  EXPECT_TRUE(*found == "first" || *found == "second") << "one of the two, never both";

  Frame itf;
  itf.draw(ZXing::BarcodeFormat::ITF, "12345678", 300, 300, 600, 120);
  EXPECT_EQ(scanner.firstSymbol(itf.grey()), std::nullopt);

  EXPECT_EQ(scanner.firstSymbol({0, 0, nullptr}), std::nullopt);
}

TEST(HVQRScannerTest, TheWindowsCropFollowsTheFrameAsShown) {
  // A 320×568 screen: the window is 240 wide at x 40, y 97, over a reader of 320×504. A 1280×720 frame fills it
  // scaled by 0.7 to 896×504, its sides cut by 288 each.
  const auto crop = hv::HVQRScanner::cropOfWindow(40, 97, 240, 320, 504, 1280, 720);
  EXPECT_DOUBLE_EQ(crop.x, 328.0 / 896);
  EXPECT_DOUBLE_EQ(crop.y, 97.0 / 504);
  EXPECT_DOUBLE_EQ(crop.width, 240.0 / 896);
  EXPECT_DOUBLE_EQ(crop.height, 240.0 / 504);
  const auto none = hv::HVQRScanner::cropOfWindow(40, 97, 240, 320, 504, 0, 0);
  EXPECT_DOUBLE_EQ(none.width, 1) << "an empty frame: the whole of it";
}

}  // namespace
