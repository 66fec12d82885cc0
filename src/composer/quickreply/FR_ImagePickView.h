#pragma once
#include <memory>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "platform/View.h"

namespace hv {

class FR_ImagePickViewDelegate {
 public:
  virtual ~FR_ImagePickViewDelegate() = default;
  // A camera shot in asynchronous mode, with its JPEG file.
  virtual void FR_ImagePickSendImage(const ui::Image&, const std::string& /*path*/) {}
  // The committed selection.
  virtual void FR_ImagePickSendImages(const HVAssetArray&) {}
};

// The quick-reply panel's photo picking: the picker with a limit of five, its results passed on. Never shown.
class FR_ImagePickView : public ui::View, public HVPhotoAlbumMangerDelegate {
  Q_OBJECT

 public:
  static constexpr int kMaxPhotos = 5;

  FR_ImagePickView(const ui::Rect& frame, ui::ViewController* controller);

  void startSelector() { photoAlbumManage_->startSelector(); }
  // Asynchronous: the shot comes back as a picture and a file; otherwise it is saved and joins the selection.
  void startCamere();
  void starPreViewWithIndex(int index) { photoAlbumManage_->startPreview(index); }
  void clearImage() { photoAlbumManage_->clear(); }
  // Ahead of the selection, also of one the album or the preview edits now, as far as the limit leaves room;
  // answers the photos left out.
  std::vector<ui::PhotoAsset> addImages(const std::vector<ui::PhotoAsset>& photos) {
    return photoAlbumManage_->addSelectedAssets(photos);
  }

  void selectPhotoComplete(const HVAssetArray& assets) override;
  void takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray& assets,
                                    const std::optional<std::string>& path) override;

  HVPhotoAlbumManger& photoAlbumManage() { return *photoAlbumManage_; }
  FR_ImagePickViewDelegate* delegate = nullptr;  // not owned
  bool imageAsynSend = false;

 private:
  ui::ViewController* controller_;
  std::shared_ptr<HVPhotoAlbumManger> photoAlbumManage_;
};

}  // namespace hv
