#pragma once
// Reads bar codes and QR codes from grey camera frames, only inside the scanning window, with the zbar
// library's defaults except Interleaved 2 of 5, which is never read. No Qt: the camera hands frames in from
// a worker thread, the tests hand in drawn codes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// One 8-bit grey frame, row by row, `width` bytes a row.
struct HVGreyFrame {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;
};

// The part of a frame scanned, as fractions of its width and height.
struct HVScanCrop {
  double x = 0;
  double y = 0;
  double width = 1;
  double height = 1;
};

class HVQRScanner {
 public:
  HVQRScanner();
  ~HVQRScanner();
  HVQRScanner(const HVQRScanner&) = delete;
  HVQRScanner& operator=(const HVQRScanner&) = delete;

  // False when the reading library is missing: then nothing is ever found.
  bool canRead() const { return library_ != nullptr; }

  // The first symbol found in the crop, or nothing. A code whose text is not UTF-8 counts as none: the page
  // that asked could not be given it.
  std::optional<std::string> firstSymbol(const HVGreyFrame& frame, const HVScanCrop& crop = {}) const;

  // The part of a frame under the scanning window, for a frame shown filling the reader's bounds (scaled to
  // cover them, centred). Frames arrive upright here, so the window's axes are not exchanged.
  static HVScanCrop cropOfWindow(double windowX, double windowY, double side, double boundsWidth, double boundsHeight,
                                 int frameWidth, int frameHeight);

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

}  // namespace hv
