#pragma once
// The square crop: the photo in a square zoom window under a frame; the cut-out is exactly the square the
// window shows, in pixels of the full-screen picture.
#include <optional>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "platform/ViewController.h"

namespace hv {

class HVImagePreviewView;

class HVPhotoEditViewController : public ui::ViewController {
 public:
  // A library photo (crop mode) or a camera shot (the camera modes' editing step).
  HVPhotoEditViewController(ui::PhotoAsset asset, HVPhotoAlbumManger* picker);
  HVPhotoEditViewController(ui::Image shot, HVPhotoAlbumManger* picker);

  void loadView() override;
  void onClickCutout();
  void onClickCancel();

  HVImagePreviewView* imagePreviewView() const { return imagePreviewView_; }
  // The square the window shows, in pixels of the picture; empty until the picture is in.
  ui::Rect cropRect() const;

 private:
  void showImage(const ui::Image& image);

  std::optional<ui::PhotoAsset> asset_;
  ui::Image image_;
  HVPhotoAlbumMangerRef picker_;
  HVImagePreviewView* imagePreviewView_ = nullptr;
};

}  // namespace hv
