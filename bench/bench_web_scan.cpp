// A 1280×720 camera frame with a QR code in the scanning window through the client's scanner, against a bare
// zbar scan of the same frame and window.
#include <qrencode.h>
#include <zbar.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "web/scan/HVQRScanner.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The window of a 320×568 screen over this frame: x 469, y 139, 343 pixels a side.
constexpr unsigned kLeft = 469, kTop = 139, kSide = 343;

// Dark modules become 0 on a frame of 255, one grey byte per pixel. The 30-byte text at level M
// takes a 29-module code, 232 pixels wide, covering columns 524 to 755 and rows 194 to 425. At
// least 55 light pixels, over six modules, remain around it inside the scanning window.
std::vector<std::uint8_t> frameWithCode() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 255);
  QRcode* code = QRcode_encodeString("http://127.0.0.1:8870/download", 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  const int module = 8;
  const int left = 640 - code->width * module / 2;
  const int top = 310 - code->width * module / 2;
  for (int y = 0; y < code->width * module; ++y) {
    for (int x = 0; x < code->width * module; ++x) {
      // Only the lowest bit says that a module is dark. Dividing by 8 repeats each module over 8
      // by 8 pixels: x 17, y 9 reads column 2 of row 1.
      if (code->data[(y / module) * code->width + x / module] & 1) {
        pixels[static_cast<std::size_t>(top + y) * kWidth + static_cast<std::size_t>(left + x)] = 0;
      }
    }
  }
  QRcode_free(code);
  return pixels;
}

void BM_ClientScanner(benchmark::State& state) {
  const auto pixels = frameWithCode();
  hv::HVQRScanner scanner;
  // Each value is a fraction of its own dimension, so the square window becomes about 0.268 wide
  // and 0.476 high.
  const hv::HVScanCrop crop{double(kLeft) / kWidth, double(kTop) / kHeight, double(kSide) / kWidth,
                            double(kSide) / kHeight};
  for (auto _ : state) {
    auto found = scanner.firstSymbol({kWidth, kHeight, pixels.data()}, crop);
    if (!found) state.SkipWithError("no code read");
    benchmark::DoNotOptimize(found);
  }
}

void BM_BareZbar(benchmark::State& state) {
  const auto pixels = frameWithCode();
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
  for (auto _ : state) {
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, kWidth, kHeight);
    // This follows the size because setting the size resets the crop to the whole image.
    zbar::zbar_image_set_crop(image, kLeft, kTop, kSide, kSide);
    // With no cleanup handler zbar never frees the buffer; pixels owns it and must outlive the
    // image.
    zbar::zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
    const int found = zbar::zbar_scan_image(scanner, image);
    if (found <= 0) state.SkipWithError("no code read");
    benchmark::DoNotOptimize(zbar::zbar_symbol_get_data(zbar::zbar_image_first_symbol(image)));
    zbar::zbar_image_destroy(image);
  }
  zbar::zbar_image_scanner_destroy(scanner);
}

BENCHMARK(BM_ClientScanner);
BENCHMARK(BM_BareZbar);

}  // namespace

int main(int argc, char** argv) { return hvbench::runWithRatios(argc, argv, {{"BM_ClientScanner", "BM_BareZbar"}}); }
