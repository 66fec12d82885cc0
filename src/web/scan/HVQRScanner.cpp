/*
 * Finds the first code in a grey frame by calling zbar through function pointers looked up at run
 * time, so a machine without the library just reads nothing. The function table is shared by all
 * scanners and filled once; each scanner then owns one zbar image scanner. cropOfWindow turns the
 * on-screen window into fractions of the frame, which firstSymbol turns into pixels.
 */
#include "web/scan/HVQRScanner.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>

#include "core/OnDemandLibrary.h"
#include "web/bridge/HVBridgeAddress.h"

namespace hv {

namespace {

// The reader's functions live in the library's namespace.
#define HV_ZBAR_MEMBER(name) decltype(&zbar::name) name = nullptr;
// The list is expanded twice, once to declare the pointers and once to look them up. A zbar
// function used below has to be named here.
#define HV_ZBAR_CALLS(X) \
  X(zbar_image_create) X(zbar_image_destroy) X(zbar_image_first_symbol) X(zbar_image_scanner_create) \
  X(zbar_image_scanner_destroy) X(zbar_image_scanner_set_config) X(zbar_image_set_crop) X(zbar_image_set_data) \
  X(zbar_image_set_format) X(zbar_image_set_size) X(zbar_scan_image) X(zbar_symbol_get_data) \
  X(zbar_symbol_get_data_length) X(zbar_symbol_next)

struct HVQRScannerCalls {
  HV_ZBAR_CALLS(HV_ZBAR_MEMBER)
};

// Opened with the first scanner; nullptr when the library is missing.
const HVQRScannerCalls* qrScannerCalls() {
  // Worked out once for the whole run, a failure included. The library and the table are static as
  // well, so the returned pointer and the functions behind it stay valid for later scanners.
  static const HVQRScannerCalls* const calls = []() -> const HVQRScannerCalls* {
    static OnDemandLibrary library(HV_ZBAR_LIBRARY);
    static HVQRScannerCalls table;
    return library.isOpen() HV_ZBAR_CALLS(HV_ON_DEMAND_RESOLVE) ? &table : nullptr;
  }();
  return calls;
}

}  // namespace

struct HVQRScanner::Library {
  explicit Library(const HVQRScannerCalls& calls) : lib(calls), scanner(lib.zbar_image_scanner_create()) {
    lib.zbar_image_scanner_set_config(scanner, zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
  }
  ~Library() { lib.zbar_image_scanner_destroy(scanner); }
  // A copy would destroy the same zbar scanner twice.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Must stay declared before scanner: members are initialised in this order, and scanner is
  // created through lib.
  const HVQRScannerCalls& lib;
  zbar::zbar_image_scanner_t* const scanner;
};

HVQRScanner::HVQRScanner() {
  if (const auto* calls = qrScannerCalls()) library_ = std::make_unique<Library>(*calls);
}

// Defined here, where Library is complete; unique_ptr could not delete it from the header.
HVQRScanner::~HVQRScanner() = default;

HVScanCrop HVQRScanner::cropOfWindow(double windowX, double windowY, double side, double boundsWidth,
                                     double boundsHeight, int frameWidth, int frameHeight) {
  // An empty size gives the default crop, the whole frame.
  if (boundsWidth <= 0 || boundsHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  // The larger ratio is the one that covers the bounds. A 1280 x 720 frame in 375 x 603 takes 603
  // / 720 = 0.8375 and is shown 1072 wide, so 348.5 is cut off at each side. A window at x 40 then
  // starts at 388.5 / 1072, about 0.362 of the frame.
  const double scale = std::max(boundsWidth / frameWidth, boundsHeight / frameHeight);
  const double shownWidth = frameWidth * scale;
  const double shownHeight = frameHeight * scale;
  const double left = (shownWidth - boundsWidth) / 2 + windowX;
  const double top = (shownHeight - boundsHeight) / 2 + windowY;
  return {left / shownWidth, top / shownHeight, side / shownWidth, side / shownHeight};
}

std::optional<std::string> HVQRScanner::firstSymbol(const HVGreyFrame& frame, const HVScanCrop& crop) const {
  if (!library_ || frame.width <= 0 || frame.height <= 0 || !frame.pixels) return std::nullopt;
  const auto& lib = library_->lib;
  // Keeps the fractions within the frame; a negative one would turn into a huge unsigned number.
  const auto clamp = [](double value) { return std::clamp(value, 0.0, 1.0); };
  const auto left = static_cast<unsigned>(std::lround(clamp(crop.x) * frame.width));
  const auto top = static_cast<unsigned>(std::lround(clamp(crop.y) * frame.height));
  const auto width = static_cast<unsigned>(std::lround(clamp(crop.width) * frame.width));
  const auto height = static_cast<unsigned>(std::lround(clamp(crop.height) * frame.height));

  zbar::zbar_image_t* image = lib.zbar_image_create();
  lib.zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  lib.zbar_image_set_size(image, static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
  // Has to follow set_size, which resets the crop to the full image.
  lib.zbar_image_set_crop(image, left, top, width, height);
  // With no cleanup handler zbar only borrows the pixels, and the image is destroyed before the
  // caller's frame can go away.
  lib.zbar_image_set_data(image, frame.pixels, static_cast<unsigned long>(frame.width) * frame.height, nullptr);
  std::optional<std::string> found;
  if (lib.zbar_scan_image(library_->scanner, image) > 0) {
    for (const zbar::zbar_symbol_t* symbol = lib.zbar_image_first_symbol(image); symbol;
         symbol = lib.zbar_symbol_next(symbol)) {
      // Built from pointer and length, so zero bytes inside the code survive, and copied because
      // the symbol's data goes with the image.
      std::string text(lib.zbar_symbol_get_data(symbol), lib.zbar_symbol_get_data_length(symbol));
      if (isValidUtf8(text)) found = std::move(text);
      break;  // the first symbol counts, readable or not
    }
  }
  lib.zbar_image_destroy(image);
  return found;
}

}  // namespace hv
