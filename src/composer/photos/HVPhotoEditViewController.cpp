/*
 * Shows one picture in a square zoom window and cuts out the part in view. The picture comes ready
 * made through one constructor, or through a library load that loadView starts for the other; both
 * ways end in showImage. On confirm, cropRect turns the zoom view's offset and content width into
 * picture pixels, and the cut square goes to the picker. Cancel pops the page and hands nothing
 * over.
 */
#include "composer/photos/HVPhotoEditViewController.h"

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "widgets/HVImagePreviewView.h"

namespace hv {

HVPhotoEditViewController::HVPhotoEditViewController(ui::PhotoAsset asset, HVPhotoAlbumManger* picker)
    : asset_(std::move(asset)), picker_(picker) {}

HVPhotoEditViewController::HVPhotoEditViewController(ui::Image shot, HVPhotoAlbumManger* picker)
    : image_(std::move(shot)), picker_(picker) {}

void HVPhotoEditViewController::loadView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double W = screen.width(), H = screen.height();
  auto* root = new ui::View(screen);
  root->setBackgroundColor(ui::Color::black());
  // No inset: our scroll view's offset is the window's top-left, so the square cut out is the square shown.
  imagePreviewView_ = new HVImagePreviewView(ui::Rect{2, (H - W + 4) / 2, W - 4, W - 4});
  imagePreviewView_->setBackgroundColor(ui::Color::black());
  root->addSubview(imagePreviewView_);
  // The frame spans the full width while the zoom window sits 2 points inside it: on a 320 by 568
  // screen the window is 316 wide at y 126 and the frame 320 wide at y 124.
  auto* frame = new ui::ImageView(ui::Rect{0, (H - W) / 2, W, W});
  const ui::Image crop = ui::Image::named("fr_forum_camera_picture_crop.png");
  frame->setImage(crop.stretchable(crop.size().width / 2, crop.size().height / 2));
  frame->setAlpha(0.3);
  // The frame lies over the zoom window, so it must let touches through or dragging and zooming
  // would not reach the picture.
  frame->setUserInteractionEnabled(false);
  root->addSubview(frame);
  const auto addButton = [root](const ui::Rect& rect, const char* key, std::function<void()> action) {
    auto* button = new ui::Button(rect);
    button->setTitle(HVLocalizedString(key));
    button->setTitleColor(ui::Color::white());
    button->addTarget(nullptr, [action](ui::Control&) { action(); }, ui::TouchUpInside);
    root->addSubview(button);
  };
  addButton({10, H - 40, 50, 30}, "photo_album_bottombar_cancel", [this] { onClickCancel(); });
  addButton({W - 60, H - 40, 50, 30}, "photo_album_bottombar_cutout", [this] { onClickCutout(); });
  setView(root);
  if (!image_.isNull()) {
    showImage(image_);
  } else if (asset_) {
    // The callback may run after the page is gone, so it tests this weak pointer before touching
    // the page. That needs a page owned by a shared_ptr; otherwise the pointer is empty and the
    // picture is dropped.
    std::weak_ptr<ui::ViewController> self = weak_from_this();
    ui::PhotoLibrary::shared().loadFullScreenImage(*asset_, [this, self](const ui::Image& image) {
      if (!self.expired() && !image.isNull()) showImage(image);
    });
  }
}

void HVPhotoEditViewController::showImage(const ui::Image& image) {
  image_ = image;
  imagePreviewView_->setImage(image);
}

// With a picture 1200 pixels wide, a window of 316 and content of 632, zoom is 2 and k is
// 1200/632. An offset of 158 then becomes pixel 300, and the side is 1200/2 = 600. The same k
// serves both axes, so the content must keep the picture's proportions.
ui::Rect HVPhotoEditViewController::cropRect() const {
  const double content = imagePreviewView_ ? imagePreviewView_->contentSize().width : 0;
  if (image_.isNull() || content <= 0) return {};
  const float w = static_cast<float>(image_.pixelSize().width);
  const float zoom = static_cast<float>(content) / static_cast<float>(imagePreviewView_->w());
  const float k = w / static_cast<float>(content);
  const ui::Point offset = imagePreviewView_->contentOffset();
  return {k * offset.x, k * offset.y, w / zoom, w / zoom};
}

void HVPhotoEditViewController::onClickCutout() {
  auto* picker = picker_.get();
  const ui::Image square = image_.isNull() ? ui::Image() : image_.cropped(cropRect());
  // Before the picture is in there is nothing to cut, and the tap leaves the page as it is.
  if (!picker || square.isNull()) return;
  picker->cropComplete(square);
}

void HVPhotoEditViewController::onClickCancel() {
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
