/*
 * Builds the row's subviews once and refills them for each group in setItems. The poster arrives
 * later through a load whose ticket is kept, so that reuse or destruction can cancel it.
 */
#include "composer/photos/HVPhotoGroupViewCell.h"

#include "platform/Screen.h"

namespace hv {

HVPhotoGroupViewCell::HVPhotoGroupViewCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  photoAlbumImageView_ = new ui::ImageView(ui::Rect{5, 5, 50, 50});
  photoAlbumImageView_->setBackgroundColor(ui::Color::fromRGB255(204, 204, 204));
  photoAlbumImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  photoAlbumImageView_->setClipsToBounds(true);
  photoAlbumTitle_ = new ui::Label();
  photoAlbumTitle_->setNumberOfLines(0);
  lineView_ = new ui::ImageView(ui::Image::named("fr_forum_wire"));
  for (ui::View* v : std::initializer_list<ui::View*>{photoAlbumImageView_, photoAlbumTitle_, lineView_}) addSubview(v);
}

HVPhotoGroupViewCell::~HVPhotoGroupViewCell() {
  // The load's callback holds a bare pointer to this cell, so a pending load has to be cancelled
  // before the cell goes.
  if (ticket_) ui::PhotoLibrary::shared().cancelLoad(ticket_);
}

void HVPhotoGroupViewCell::setItems(const ui::PhotoGroup& group) {
  const double W = ui::Screen::main().bounds().width();
  setFrame({0, 0, W, kHeight});
  photoAlbumTitle_->setFrame({65, 5, W - 60, 50});
  photoAlbumTitle_->setText(group.name + "(" + std::to_string(group.count) + ")");
  lineView_->setFrame({0, 59, W, 1});
  // A reused row drops the previous group's load and poster first, so the old picture does not
  // stand beside the new name.
  if (ticket_) ui::PhotoLibrary::shared().cancelLoad(ticket_);
  photoAlbumImageView_->setImage({});
  ticket_ = ui::PhotoLibrary::shared().loadThumbnail(group.poster, [this](const ui::Image& image) {
    ticket_ = 0;
    photoAlbumImageView_->setImage(image);
  });
}

}  // namespace hv
