#include "composer/quickreply/FR_ImagePickView.h"

#include "core/MainThread.h"

namespace hv {

FR_ImagePickView::FR_ImagePickView(const ui::Rect& frame, ui::ViewController* controller)
    : ui::View(frame),
      controller_(controller),
      photoAlbumManage_(std::make_shared<HVPhotoAlbumManger>(controller, this, kMaxPhotos)) {}

void FR_ImagePickView::startCamere() {
  photoAlbumManage_->startSelectorWithType(imageAsynSend ? HVPhotoAlbumManger::CameraToFile
                                                         : HVPhotoAlbumManger::CameraToRoll);
}

void FR_ImagePickView::takingPhotoCompleteWithImage(const ui::Image& image, const HVAssetArray& assets,
                                                    const std::optional<std::string>& path) {
  if (!imageAsynSend) {
    selectPhotoComplete(assets);
    return;
  }
  if (delegate && path) delegate->FR_ImagePickSendImage(image, *path);
}

// An asynchronous host took the photos away: the next pick starts from nothing.
void FR_ImagePickView::selectPhotoComplete(const HVAssetArray& assets) {
  if (delegate) delegate->FR_ImagePickSendImages(assets);
  if (!imageAsynSend) return;
  // The picker that called is still on the stack: it goes once the call has returned.
  hv::MainThread::instance().post([retired = std::move(photoAlbumManage_)] {});
  photoAlbumManage_ = std::make_shared<HVPhotoAlbumManger>(controller_, this, kMaxPhotos);
}

}  // namespace hv
