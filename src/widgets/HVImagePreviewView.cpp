/*
 * Loads one picture from a web, photo library or file address and shows it in a zoomable scroll
 * view. setImageUrl picks the source, and a successful load ends in setImage, which swaps in a new
 * image view and sets the zoom range. resetImageFrame then centres the picture, and does so again
 * whenever a zoom is reported. The load callbacks hold a QPointer, so a picture that arrives after
 * the view is gone is dropped.
 */
#include "widgets/HVImagePreviewView.h"

#include <QPointer>
#include <cmath>
#include <filesystem>

#include "core/HVGlobal.h"
#include "core/HVPaths.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "platform/TapGestureRecognizer.h"

namespace hv {

namespace {
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Whether a path lies inside one of the app's own data and cache folders.
bool isAppFile(const std::string& path) {
  std::error_code error;
  // Resolves links and ".." parts even when the end of the path does not exist, so real locations
  // are compared and not spellings.
  const auto file = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  for (const auto& root : {HVPaths::documentsDirectory(), HVPaths::libraryDirectory(), HVPaths::cachesDirectory(),
                           HVPaths::temporaryDirectory()}) {
    const auto folder = std::filesystem::weakly_canonical(root, error);
    if (error) continue;
    const auto relative = file.lexically_relative(folder);
    // For the folder /a/b, the file /a/b/c.png gives "c.png" and counts as inside, while /a/x.png
    // gives "../x.png" and does not. An empty result means the two paths have no relation.
    if (!relative.empty() && *relative.begin() != ".." && relative.is_relative()) return true;
  }
  return false;
}
}  // namespace

HVImagePreviewView::HVImagePreviewView(const ui::Rect& frame) : ui::ScrollView(frame) {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setDelegate(this);
  imageView_ = new ui::ImageView();
  addSubview(imageView_);
  auto* doubleTap = new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) { onDoubleClickImage(); });
  doubleTap->setNumberOfTapsRequired(2);
  auto* tap = new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) {
    if (previewDelegate) previewDelegate->onclickImageView();
  });
  // Without this wait the first tap of a double tap would already be reported as a single one.
  tap->requireGestureRecognizerToFail(doubleTap);
}

void HVImagePreviewView::setImageUrl(const std::string& address) {
  if (startsWith(address, "http://") || startsWith(address, "https://")) {
    QPointer<HVImagePreviewView> self(this);
    // Zoomed in, the picture shows more pixels than the screen has.
    imageView_->setImageWithURL(
        HVxgsizeReplacingByBig(address), {},
        [self](const ui::Image& image) {
          if (self && !image.isNull()) self->setImage(image);
        },
        ui::ImageDetail::Full);
  } else if (startsWith(address, "assets-library://")) {
    const auto asset = ui::PhotoLibrary::shared().assetForURL(address);
    if (!asset) return;
    QPointer<HVImagePreviewView> self(this);
    ui::PhotoLibrary::shared().loadFullScreenImage(*asset, [self](const ui::Image& image) {
      if (self && !image.isNull()) self->setImage(image);
    });
  } else if (isAppFile(address)) {
    const ui::Image image = ui::Image::fromFile(address);
    if (!image.isNull()) setImage(image);
  }
}

// Fitted to the width; a picture with no width stays unzoomed. Zooming here resizes the view (there is no layer
// transform), so each picture gets a fresh view that fills its frame and the zoom measures it afresh.
void HVImagePreviewView::setImage(const ui::Image& image) {
  const ui::Size size = image.size();
  auto* fresh = new ui::ImageView(image);
  fresh->setContentMode(ui::ContentMode::ScaleToFill);
  fresh->setFrame(ui::Rect{0, 0, size.width * zoomScale(), size.height * zoomScale()});
  imageView_->removeFromSuperview();
  imageView_->deleteLater();
  imageView_ = fresh;
  addSubview(fresh);
  // A picture 750 wide in a view 375 wide gets 0.5, and a double tap then takes it to 1.
  const double fitted = size.width > 0 ? w() / size.width : 1;
  setMinimumZoomScale(fitted);
  setMaximumZoomScale(kMaximumZoom);
  setContentSize(size);
  setZoomScale(fitted);
  // Centres the new picture here, without relying on the zoom change being reported.
  resetImageFrame();
}

// Only a side shorter than the view is centred, on whole points: 300 high in a view of 667 gives
// floor(183.5) = 183. A longer side starts at 0 so that scrolling reaches both its ends.
void HVImagePreviewView::resetImageFrame() {
  ui::Rect frame = imageView_->frame();
  frame.origin.x = frame.width() < w() ? std::floor((w() - frame.width()) / 2) : 0;
  frame.origin.y = frame.height() < h() ? std::floor((h() - frame.height()) / 2) : 0;
  if (!(frame == imageView_->frame())) imageView_->setFrame(frame);
}

void HVImagePreviewView::onDoubleClickImage() {
  if (zoomScale() != minimumZoomScale()) {
    setZoomScale(minimumZoomScale(), true);
  } else {
    // The cap matters for small pictures: with a fitted zoom of 1.5 the target is 2, not 3.
    setZoomScale(std::min(minimumZoomScale() * 2, maximumZoomScale()), true);
  }
}

ui::View* HVImagePreviewView::viewForZoomingInScrollView(ui::ScrollView&) { return imageView_; }

}  // namespace hv
