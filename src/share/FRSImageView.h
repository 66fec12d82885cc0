#pragma once
// An image view that loads its picture from an address, with a spinner while an empty view waits, and tells a
// delegate. A page of HTML in place of the picture is ignored; a body that does not decode is a failed load. A
// later load supersedes an earlier one; pictures come from the shared image cache when it holds them, and may
// be as large as that cache downloads.
#include <string>

#include "core/HVHttpTransport.h"
#include "core/HVOwner.h"
#include "platform/ImageView.h"

namespace ui {
class ActivityIndicatorView;
}

namespace hv {

class FRSImageView;

class FRSImageViewDelegate {
 public:
  virtual ~FRSImageViewDelegate() = default;
  virtual void FRSImageViewDidStartedLoadImage(FRSImageView&, const ui::Image&) {}
  virtual void FRSImageViewDidFinishedLoadImage(FRSImageView&, const ui::Image&) {}
  virtual void FRSImageViewDidFailedLoadImage(FRSImageView&, const ui::Image&) {}
};

class FRSImageView : public ui::ImageView {
 public:
  using ui::ImageView::ImageView;
  ~FRSImageView() override;

  void setImageDelegate(FRSImageViewDelegate* delegate) { imageDelegate_ = delegate; }  // not held
  void LoadImageWithDefaultImage(const ui::Image& defaultImage, const std::string& url);
  const std::string& url() const { return url_; }
  bool isWaiting() const { return waitProgress_ != nullptr; }

 private:
  void loaded(unsigned generation, const HVHttpTransport::Exchange& exchange);
  void stopWaiting();

  std::string url_;
  FRSImageViewDelegate* imageDelegate_ = nullptr;
  ui::ActivityIndicatorView* waitProgress_ = nullptr;
  unsigned generation_ = 0;
  HVOwner owner_;
};

}  // namespace hv
