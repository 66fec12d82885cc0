/*
 * Declares a fixed-height table row that setItems refills for each group, keeping the ticket of
 * its current poster load.
 */
#pragma once
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableViewCell.h"

namespace hv {

// A row of the group list: the group's poster, "name(count)" and a hairline.
class HVPhotoGroupViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr double kHeight = 60;

  explicit HVPhotoGroupViewCell(std::string reuseIdentifier = "Cell");
  ~HVPhotoGroupViewCell() override;
  void setItems(const ui::PhotoGroup& group);
  // The group does not matter: 60 is the 50-point poster with 5 points above and below.
  static double getCellHeight(const ui::PhotoGroup&) { return kHeight; }

  ui::ImageView* photoAlbumImageView() const { return photoAlbumImageView_; }
  ui::Label* photoAlbumTitle() const { return photoAlbumTitle_; }

 private:
  ui::ImageView* photoAlbumImageView_;
  ui::Label* photoAlbumTitle_;
  ui::ImageView* lineView_;
  // Zero means no poster load is pending.
  ui::PhotoLibrary::Ticket ticket_ = 0;
};

}  // namespace hv
