#pragma once
#include <string>

#include "platform/ScrollView.h"

namespace ui {
class ImageView;
}

namespace hv {

class HVImagePreviewViewDelegate {
 public:
  virtual ~HVImagePreviewViewDelegate() = default;
  virtual void onclickImageView() = 0;
};

// One zoomable picture of the gallery: fitted to the width when it arrives, centred when smaller than the
// view, a double tap toggling twice the fitted zoom, a single tap reported.
class HVImagePreviewView : public ui::ScrollView, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kMaximumZoom = 2;

  explicit HVImagePreviewView(const ui::Rect& frame);

  HVImagePreviewViewDelegate* previewDelegate = nullptr;  // not owned
  ui::ImageView* imageView() const { return imageView_; }

  // The address kind goes by its prefix: "http://" or "https://" through the image cache (large variant),
  // "assets-library://" from the photo library, anything else a file inside the app's own folders; a file
  // elsewhere, or a picture that does not load, leaves the page empty.
  void setImageUrl(const std::string& address);
  void setImage(const ui::Image& image);
  void resetImageFrame();
  void onDoubleClickImage();

  ui::View* viewForZoomingInScrollView(ui::ScrollView&) override;
  void scrollViewDidZoom(ui::ScrollView&) override { resetImageFrame(); }

 private:
  ui::ImageView* imageView_;
};

}  // namespace hv
