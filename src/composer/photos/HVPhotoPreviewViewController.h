/*
 * Declares a page that serves as the pager's delegate and as one of the picker's selection pages.
 * It keeps the photo list and the current position, while the selection stays with the picker and
 * showSelection redraws from it.
 */
#pragma once
// Library photos one per page, zoomable, with a check button on the picker's working selection, its count and
// a done button that commits and returns to the picker's target.
#include <vector>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "framework/HVBaseViewController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "widgets/HVPageScrollView.h"

namespace hv {

class HVPhotoPreviewViewController : public HVBaseViewController,
                                     public HVPageScrollViewDelegate,
                                     public HVPhotoSelectionPage {
 public:
  enum Tag { CheckButton = 1, DoneButton = 2, BackButton = 3 };

  HVPhotoPreviewViewController(std::vector<ui::PhotoAsset> assets, int position, HVPhotoAlbumManger* picker);

  void loadView() override;
  ui::View* pageItemViewWithPositon(int position) override;
  void pageSelectedCurrentPosition(int position) override;
  void showSelection() override;
  void onclick(int tag);

  // Counts from 0, one less than the number the label shows.
  int currentPosition() const { return currentPosition_; }
  const std::vector<ui::PhotoAsset>& assets() const { return assets_; }
  HVPageScrollView* pageScrollView() const { return pageScrollView_; }
  ui::Button* delButton() const { return delButton_; }
  ui::Button* numberButton() const { return numberButton_; }
  ui::Label* numberLabel() const { return numberLabel_; }

 private:
  ui::Button* button(const ui::Rect& frame, int tag, ui::View* bar);
  void updateBadge(bool bounce);

  // The page's own list, set in the constructor and not changed afterwards, so a position keeps
  // meaning the same photo.
  std::vector<ui::PhotoAsset> assets_;
  int currentPosition_;
  HVPhotoAlbumMangerRef picker_;
  // These are null until loadView has run, so the page and selection callbacks, which use them
  // unchecked, must not be called earlier.
  HVPageScrollView* pageScrollView_ = nullptr;
  ui::Button* delButton_ = nullptr;
  ui::Button* numberButton_ = nullptr;
  ui::Label* numberLabel_ = nullptr;
};

}  // namespace hv
