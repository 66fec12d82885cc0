#pragma once
// The composer's photo strip: an add button and up to ten photo thumbnails in wrapping rows. It keeps the
// chosen photos (the picker's committed selection) and hands them over for a send or a draft.
#include <functional>
#include <memory>
#include <vector>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "platform/ActionSheet.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

namespace hv {

// One thumbnail of the strip; its decode is dropped when the item goes.
class PublishImageItemView : public ui::View {
  Q_OBJECT

 public:
  PublishImageItemView(const ui::PhotoAsset& asset, std::function<void()> tapped);
  ~PublishImageItemView() override;
  ui::ImageView* imageView() const { return imageView_; }

 private:
  ui::ImageView* imageView_;
  ui::PhotoLibrary::Ticket ticket_ = 0;
};

class PublishImageView : public ui::ImageView, public HVPhotoAlbumMangerDelegate, public ui::ActionSheetDelegate {
  Q_OBJECT

 public:
  static constexpr int kMaximum = 10;
  static constexpr double kStep = 58;
  static constexpr double kEmptyHeight = 66;
  enum Source { Camera = 101, Album = 102 };

  // taget presents the picker; heightChanged hears (old, new) heights.
  PublishImageView(const ui::Rect& frame, const std::vector<ui::PhotoAsset>& items, ui::ViewController* taget,
                   std::function<void(double, double)> heightChanged);

  void SelectedImageButtonClick(int source);
  const std::vector<ui::PhotoAsset>& StarUPImageWithBoardId() const { return *assetArray_; }
  const std::vector<PublishImageItemView*>& imagesArr() const { return imagesArr_; }
  ui::Button* addButton() const { return addButton_; }
  ui::Label* inforLabel() const { return inforLabel_; }
  HVPhotoAlbumManger& picker() { return photoAlbumManage_; }

  void selectPhotoComplete(const HVAssetArray& assets) override;
  void takingPhotoCompleteWithImage(const ui::Image&, const HVAssetArray& assets,
                                    const std::optional<std::string>&) override {
    selectPhotoComplete(assets);
  }
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 private:
  void addPhotosButtonClick();
  void loadItemsWithObjects(const std::vector<ui::PhotoAsset>& assets);
  void RefreshPosition();
  static int perRow();

  ui::ViewController* taget_;
  std::function<void(double, double)> heightChanged_;
  ui::Button* addButton_ = nullptr;
  ui::Label* inforLabel_ = nullptr;
  std::vector<PublishImageItemView*> imagesArr_;
  HVAssetArray assetArray_ = std::make_shared<std::vector<ui::PhotoAsset>>();
  HVPhotoAlbumManger photoAlbumManage_;
};

}  // namespace hv
