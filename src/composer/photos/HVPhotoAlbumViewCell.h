#pragma once
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "widgets/WFCollectionView.h"

namespace hv {

// A square thumbnail of the album grid with its check mark. The thumbnail decodes off the main thread; a cell
// filled again drops the load it started before. A picture that does not decode leaves the cell grey.
class HVPhotoAlbumViewCell : public WFCollectionViewCell {
  Q_OBJECT

 public:
  explicit HVPhotoAlbumViewCell(const ui::Rect& frame = {0, 0, 100, 100});
  ~HVPhotoAlbumViewCell() override;

  void setItems(const ui::PhotoAsset& asset, double colWidth, bool isSelected);
  // Toggles the check mark in 0.1 s; answers whether it shows now.
  bool selectItems();
  void prepareForReuse() override;

  ui::ImageView* thumbnailView() const { return thumbnailView_; }
  ui::ImageView* checkedView() const { return checkedView_; }
  const ui::PhotoAsset& asset() const { return asset_; }
  bool isChecked() const { return checked_; }
  bool isLoadingThumbnail() const { return ticket_ != 0; }

 private:
  void cancelThumbnail();

  ui::ImageView* thumbnailView_;
  ui::ImageView* checkedView_;
  ui::PhotoAsset asset_;
  ui::PhotoLibrary::Ticket ticket_ = 0;
  bool checked_ = false;
};

}  // namespace hv
