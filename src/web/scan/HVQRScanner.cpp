#include "web/scan/HVQRScanner.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>

#include "web/bridge/HVBridgeAddress.h"

namespace hv {

struct HVQRScanner::Library {
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  ~Library() { zbar::zbar_image_scanner_destroy(scanner); }
};

HVQRScanner::HVQRScanner() : library_(std::make_unique<Library>()) {
  zbar::zbar_image_scanner_set_config(library_->scanner, zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
}

HVQRScanner::~HVQRScanner() = default;

HVScanCrop HVQRScanner::cropOfWindow(double windowX, double windowY, double side, double boundsWidth,
                                     double boundsHeight, int frameWidth, int frameHeight) {
  if (boundsWidth <= 0 || boundsHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  const double scale = std::max(boundsWidth / frameWidth, boundsHeight / frameHeight);
  const double shownWidth = frameWidth * scale;
  const double shownHeight = frameHeight * scale;
  const double left = (shownWidth - boundsWidth) / 2 + windowX;
  const double top = (shownHeight - boundsHeight) / 2 + windowY;
  return {left / shownWidth, top / shownHeight, side / shownWidth, side / shownHeight};
}

std::optional<std::string> HVQRScanner::firstSymbol(const HVGreyFrame& frame, const HVScanCrop& crop) const {
  if (frame.width <= 0 || frame.height <= 0 || !frame.pixels) return std::nullopt;
  const auto clamp = [](double value) { return std::clamp(value, 0.0, 1.0); };
  const auto left = static_cast<unsigned>(std::lround(clamp(crop.x) * frame.width));
  const auto top = static_cast<unsigned>(std::lround(clamp(crop.y) * frame.height));
  const auto width = static_cast<unsigned>(std::lround(clamp(crop.width) * frame.width));
  const auto height = static_cast<unsigned>(std::lround(clamp(crop.height) * frame.height));

  zbar::zbar_image_t* image = zbar::zbar_image_create();
  zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image, static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
  zbar::zbar_image_set_crop(image, left, top, width, height);
  zbar::zbar_image_set_data(image, frame.pixels, static_cast<unsigned long>(frame.width) * frame.height, nullptr);
  std::optional<std::string> found;
  if (zbar::zbar_scan_image(library_->scanner, image) > 0) {
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
      std::string text(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
      if (isValidUtf8(text)) found = std::move(text);
      break;  // the first symbol counts, readable or not
    }
  }
  zbar::zbar_image_destroy(image);
  return found;
}

}  // namespace hv
