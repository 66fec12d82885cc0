#pragma once
// The photo picker the upload screen drives. This stand-in picks from the photo library's folder: a multi-pick
// takes the library's pictures in order, after those already chosen, up to the limit; there is no camera.
#include <vector>

#include "platform/PhotoAsset.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace hv {

class HVPhotoAlbumMangerDelegate {
 public:
  virtual ~HVPhotoAlbumMangerDelegate() = default;
  // The whole selection after a pick.
  virtual void selectPhotoComplete(const std::vector<ui::PhotoAsset>& assets) = 0;
  virtual void takingPhotoCompleteWithImage(const ui::Image& image, const std::vector<ui::PhotoAsset>& assets,
                                            const std::string& photoPath) = 0;
};

class HVPhotoAlbumManger {
 public:
  static constexpr int kCamera = 5;

  HVPhotoAlbumManger(ui::ViewController* target, HVPhotoAlbumMangerDelegate* delegate);  // neither owned
  void setSelectMaxNumberAssets(int limit) { limit_ = limit; }
  // The album multi-pick, keeping the current selection.
  void startSelector();
  // 5 opens the camera; with the selection full it says so for 2 seconds instead; without a camera nothing.
  void startSelectorWithType(int type);
  // The paged preview of the selection at that index.
  void startPreview(int index) const;
  const std::vector<ui::PhotoAsset>& selection() const { return selection_; }

 private:
  HVPhotoAlbumMangerDelegate* delegate_;
  int limit_ = 9;
  std::vector<ui::PhotoAsset> selection_;
};

}  // namespace hv
