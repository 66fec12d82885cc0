/*
 * Builds a grey square that the photo library fills with a thumbnail later, under a button that
 * reports taps to the delegate.
 */
#include "composer/quickreply/FR_PhotoContentView.h"

namespace hv {

FR_PhotoContentView::FR_PhotoContentView(FR_PhotoContentItemDelegate* delegate, ui::PhotoAsset asset)
    : ui::View(ui::Rect{0, 2, kSide, 70}), asset_(std::move(asset)), delegate_(delegate) {
  // Transparent until the strip sets the alpha to 1.
  setAlpha(0);
  photoView_ = new ui::ImageView(ui::Rect{0, 5, kSide, kSide});
  photoView_->setBackgroundColor(ui::Color::fromRGB255(204, 204, 204));
  photoView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  photoView_->setClipsToBounds(true);
  delButton_ = new ui::Button(ui::Rect{0, 0, kSide, kSide});
  delButton_->addTarget(
      nullptr, [this](ui::Control&) { delegate_->contentPhotoItemDoDelPhoto(*this); }, ui::TouchUpInside);
  addSubview(photoView_);
  addSubview(delButton_);
  ticket_ = ui::PhotoLibrary::shared().loadThumbnail(asset_, [this](const ui::Image& image) {
    // The load is over, so the destructor has nothing to cancel.
    ticket_ = 0;
    photoView_->setImage(image);
  });
}

FR_PhotoContentView::~FR_PhotoContentView() {
  // A load still under way would otherwise call back into a destroyed view.
  if (ticket_) ui::PhotoLibrary::shared().cancelLoad(ticket_);
}

}  // namespace hv
