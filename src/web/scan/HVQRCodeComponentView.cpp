/*
 * Shows the camera's picture and searches it for a code, one accepted frame at a time. The picture
 * and its overlay are built shortly after construction, then the camera starts; frames go through
 * frameArrived to the decoder_ queue, and a hit ends in readerViewDidReadSymbols. geometry() gives
 * both the window that is drawn and the crop that is searched, so the two agree. decoding_ holds
 * off new frames while one is being read, and finished_ lets a single hit through.
 */
#include "web/scan/HVQRCodeComponentView.h"

#include <cstring>
#include <vector>

#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVLog.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Animation.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "web/HVWebAppComponentView.h"
#include "web/scan/HVQRScanner.h"

namespace hv {
namespace {

constexpr double kQRWindowX = 40;
constexpr double kQRBarsHeight = 64;
constexpr double kQRLineSweepSeconds = 3;
constexpr double kQRDimAlpha = 0.6;

// A frame as tightly packed 8-bit grey rows, as the scanner reads them.
std::vector<std::uint8_t> qrGreyRows(const QImage& frame) {
  const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
  const auto width = static_cast<std::size_t>(grey.width());
  std::vector<std::uint8_t> rows(width * static_cast<std::size_t>(grey.height()));
  // QImage pads its rows to a multiple of four bytes, while the scanner expects none, so rows are
  // copied one by one: a grey frame 638 wide has 640 bytes a line, of which 638 are taken.
  for (int y = 0; y < grey.height(); ++y)
    std::memcpy(rows.data() + width * static_cast<std::size_t>(y), grey.constScanLine(y), width);
  return rows;
}

ui::View* qrDimmed(const ui::Rect& frame) {
  auto* view = new ui::View(frame);
  view->setAlpha(kQRDimAlpha);
  view->setBackgroundColor(ui::Color::skin("fr_forum_bg3_text_h"));
  return view;
}

}  // namespace

// The window is a square as wide as the screen less a margin on both sides, set above the middle
// by half of the 70 taken off. A 375 x 667 screen gives height 667 - 64 = 603, side 375 - 80 = 295
// and top (603 - 295 - 70) / 2 = 119.
HVQRCodeComponentView::Geometry HVQRCodeComponentView::geometry() {
  const auto screen = ui::Screen::main().bounds();
  Geometry g;
  g.width = screen.width();
  g.height = screen.height() - kQRBarsHeight;
  g.side = g.width - 2 * kQRWindowX;
  g.top = (g.height - g.side - 70) / 2;
  return g;
}

HVQRCodeComponentView::HVQRCodeComponentView(const ui::Rect& frame)
    : HVBaseComponentView(frame),
      scanner_(std::make_shared<HVQRScanner>()),
      decoder_(std::make_unique<HVOperationQueue>(1)) {
  setBackgroundColor(ui::Color::black());
  // The child views stay null until this delayed call has run, so the accessors can return nullptr
  // on a new screen.
  ui::DelayedCall::performAfterDelay(0.01, owner_.guard([this] { loadContentView(); }), this);
}

HVQRCodeComponentView::~HVQRCodeComponentView() {
  // A screen destroyed before its delayed loadContentView ran must not be called back. In that
  // case camera_ is still null, hence the check below.
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  if (camera_) camera_->stop();
  HVLog::line("HVQRCodeComponentView dealloc");
}

void HVQRCodeComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  if (element && element->QRScanEndNotLoadWeb) asker_ = HVWebAppComponentView::takeScanAsker();
}

void HVQRCodeComponentView::loadContentView() {
  const Geometry g = geometry();
  readerView_ = new ui::ImageView({0, 0, g.width, g.height});
  readerView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  readerView_->setClipsToBounds(true);
  addSubview(readerView_);
  // The overlay has to exist before the camera starts, because startCamera can go straight to
  // showCameraMessage, which uses cameraMessage_.
  setOverlayPickerView(readerView_);
  startCamera();
}

void HVQRCodeComponentView::setOverlayPickerView(ui::View* reader) {
  const Geometry g = geometry();
  const double screenHeight = ui::Screen::main().bounds().height();
  scanLine_ = new ui::ImageView({kQRWindowX, g.top, g.side, 2});
  scanLine_->setImage(ui::Image::named("scan_icon_5.png").stretchable(20, 1));
  reader->addSubview(scanLine_);
  ui::AnimationOptions sweep;
  sweep.curve = ui::AnimationCurve::Linear;
  sweep.repeat = true;
  // The line starts at the window's top edge and moves to its bottom edge at even speed, then
  // starts over. The block captures the line and the geometry by value, so it does not go through
  // the view.
  ui::Animation::animateWithDuration(kQRLineSweepSeconds, 0, sweep, [line = scanLine_, g] {
    line->setFrame({kQRWindowX, g.top + g.side, g.side, 2});
  });

  auto* window = new ui::ImageView({kQRWindowX, g.top, g.side, g.side});
  window->setImage(ui::Image::named("fr_forum_scan_icon1.png").stretchable(20, 20));
  reader->addSubview(window);
  cameraMessage_ = new ui::Label({kQRWindowX + 10, g.top, g.side - 20, g.side});
  cameraMessage_->setTextColor(ui::Color::white());
  cameraMessage_->setFont(ui::Font::systemFont(16));
  cameraMessage_->setNumberOfLines(0);
  cameraMessage_->setTextAlignment(ui::TextAlignment::Center);
  cameraMessage_->setText(HVLocalizedString("scan_qrcode_no_camera"));
  cameraMessage_->setHidden(true);
  reader->addSubview(cameraMessage_);

  reader->addSubview(qrDimmed({0, 0, g.width, g.top}));
  reader->addSubview(qrDimmed({0, g.top, kQRWindowX, g.side}));
  reader->addSubview(qrDimmed({g.width - kQRWindowX, g.top, kQRWindowX, g.side}));
  const double bottomTop = g.top + g.side;
  // This strip is measured against the whole screen, which is kQRBarsHeight more than the reader's
  // height; the reader clips what sticks out. On a 375 x 667 screen it starts at 119 + 295 = 414
  // and is 253 high.
  auto* bottom = qrDimmed({0, bottomTop, g.width, screenHeight - bottomTop});
  reader->addSubview(bottom);

  hintLabel_ = new ui::Label({15, 25, g.width - 30, 50});
  hintLabel_->setTextColor(ui::Color::white());
  hintLabel_->setFont(ui::Font::systemFont(g.width == 320 ? 14 : 16));
  hintLabel_->setNumberOfLines(0);
  hintLabel_->setTextAlignment(ui::TextAlignment::Center);
  hintLabel_->setText(HVLocalizedString("scan_qrcode_info"));
  bottom->addSubview(hintLabel_);
}

void HVQRCodeComponentView::startCamera() {
  if (!ui::CameraPicker::isCameraAvailable() || !scanner_->canRead()) return showCameraMessage();
  camera_ = ui::CameraPicker::makeSource();
  // The failure handler is set before start, so a failure during the start is reported too.
  camera_->didFail = owner_.guard([this] { showCameraMessage(); });
  camera_->start(owner_.guard([this](const ui::Image& frame) { frameArrived(frame); }));
}

void HVQRCodeComponentView::showCameraMessage() {
  // camera_ is null when no camera was available or the scanner can't read, and set when a running
  // camera failed.
  if (camera_) camera_->stop();
  cameraMessage_->setHidden(false);
}

// One frame at a time: frames arriving while one is read are dropped, so a slow machine falls behind by
// nothing but skipped frames.
void HVQRCodeComponentView::frameArrived(const ui::Image& frame) {
  if (finished_ || decoding_ || frame.isNull()) return;
  decoding_ = true;
  // Frames dropped by the check above are not shown either, so the picture moves on at the pace of
  // the decoding.
  readerView_->setImage(frame);
  const Geometry g = geometry();
  const QImage pixels = frame.pixels();
  // The first block gets its own handles to the scanner and the pixels, plus a copy of the
  // geometry, and so uses no member of the view. The second block does touch the view, to record
  // the outcome.
  auto op = HVInvocationOperation::create(
      owner_,
      [scanner = scanner_, pixels, g] {
        const auto rows = qrGreyRows(pixels);
        const auto crop =
            HVQRScanner::cropOfWindow(kQRWindowX, g.top, g.side, g.width, g.height, pixels.width(), pixels.height());
        auto found = scanner->firstSymbol({pixels.width(), pixels.height(), rows.data()}, crop);
        return found ? std::make_shared<std::string>(std::move(*found)) : nullptr;
      },
      [this](std::shared_ptr<std::string> text) {
        // Cleared before the text is handled, since the view may be gone once
        // readerViewDidReadSymbols returns. Without a text, this is what lets the next frame in.
        decoding_ = false;
        if (text) readerViewDidReadSymbols(*text);
      });
  decoder_->addOperation(op);
}

void HVQRCodeComponentView::readerViewDidReadSymbols(const std::string& text) {
  if (finished_) return;
  // Set before the camera stops and the screen closes, so a frame or result still on its way is
  // ignored.
  finished_ = true;
  camera_->stop();
  // Both values are copied to locals because they are needed after the pop. The text itself
  // belongs to the caller's shared pointer, not to the view.
  const bool handBack = element() && element()->QRScanEndNotLoadWeb;
  const std::string asker = asker_;
  // The pop may take this screen with it: nothing of it is touched afterwards.
  if (ui::NavigationController* nav = HVAppGlobals::shared().navigationController()) {
    nav->popViewControllerAnimated(false);
  }
  if (handBack) {
    HVNotificationCenter::postHVQRCodeCallBackNotificationWithObject(
        asker, {{"url", text}, {"errInfo", HVLocalizedString("scan_qrcode_success")}, {"errmsg", "OK"}});
    return;
  }
  // The pop comes first, so the web page is pushed on top of the screen that was below this one,
  // and going back does not return to the scanner.
  HVNavigationHelper::HVNavigationHelperPushToWebAppAndNewModel(nullptr, text);
}

}  // namespace hv
