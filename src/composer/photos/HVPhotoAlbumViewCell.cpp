/*
 * Shows one picture as a square thumbnail with a check mark and tracks the load in progress by its
 * ticket, where 0 means none. Filling the cell cancels the old load before starting another, and
 * reuse and destruction cancel it too, so a late image cannot land on the wrong picture.
 */
#include "composer/photos/HVPhotoAlbumViewCell.h"

#include <QPointer>

#include "platform/Animation.h"

namespace hv {

HVPhotoAlbumViewCell::HVPhotoAlbumViewCell(const ui::Rect& frame) : WFCollectionViewCell(frame) {
  thumbnailView_ = new ui::ImageView(bounds());
  thumbnailView_->setBackgroundColor(ui::Color::fromRGB255(204, 204, 204));
  thumbnailView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  thumbnailView_->setClipsToBounds(true);
  checkedView_ = new ui::ImageView(ui::Image::named("fr_forum_camera_checked"));
  checkedView_->setAlpha(0);
  addSubview(thumbnailView_);
  addSubview(checkedView_);
}

HVPhotoAlbumViewCell::~HVPhotoAlbumViewCell() { cancelThumbnail(); }

void HVPhotoAlbumViewCell::cancelThumbnail() {
  if (ticket_) ui::PhotoLibrary::shared().cancelLoad(ticket_);
  ticket_ = 0;
}

void HVPhotoAlbumViewCell::prepareForReuse() {
  cancelThumbnail();
  // asset_ stays, but the empty image makes the next setItems load again even for the same
  // picture.
  thumbnailView_->setImage({});
}

void HVPhotoAlbumViewCell::setItems(const ui::PhotoAsset& asset, double colWidth, bool isSelected) {
  setSize({colWidth, colWidth});
  thumbnailView_->setFrame({0, 0, colWidth, colWidth});
  checkedView_->setFrame({colWidth - 23, 3, 20, 20});
  checked_ = isSelected;
  checkedView_->setAlpha(isSelected ? 1 : 0);
  // A grid reload after a check keeps the image already shown, without a grey flash; only the mark
  // and the sizes change.
  if (asset == asset_ && !thumbnailView_->image().isNull()) return;
  cancelThumbnail();
  asset_ = asset;
  thumbnailView_->setImage({});
  // The cell cancels its load when it goes, so the answer never finds it gone.
  ticket_ = ui::PhotoLibrary::shared().loadThumbnail(asset, [this](const ui::Image& image) {
    ticket_ = 0;
    thumbnailView_->setImage(image);
  });
}

bool HVPhotoAlbumViewCell::selectItems() {
  checked_ = !checked_;
  const double alpha = checked_ ? 1 : 0;
  QPointer<ui::ImageView> mark(checkedView_);
  ui::Animation::animateWithDuration(0.1, [mark, alpha] {
    if (mark) mark->setAlpha(alpha);
  });
  return checked_;
}

}  // namespace hv
