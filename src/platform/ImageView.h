#pragma once
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "platform/AnimationClock.h"
#include "platform/Image.h"
#include "platform/ImageLoad.h"
#include "platform/RepaintTicker.h"
#include "platform/SizedPicture.h"
#include "platform/View.h"

namespace ui {

// Shows a picture placed by the content mode. An animated picture (GIF) plays on the animation clock from
// the moment it is set.
class ImageView : public View {
  Q_OBJECT

 public:
  explicit ImageView(const Rect& frame = {});
  explicit ImageView(const Image& image);

  const Image& image() const { return image_; }
  void setImage(const Image& image);
  const Image& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const Image& image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Loads a remote picture through the shared image cache, showing the placeholder meanwhile; the completion
  // gets the picture (null on failure). A later call, setImage or cancelImageLoad supersedes a pending load, whose
  // completion then never runs; nor does it once the view is gone.
  void setImageWithURL(const std::string& url, const Image& placeholder = {},
                       std::function<void(const Image&)> completion = {}, ImageDetail detail = ImageDetail::Screen);

  // Forgets a pending remote load (a reused cell being filled again).
  void cancelImageLoad() { load_.cancel(); }
  // The frame of an animated picture shown now.
  std::size_t currentFrameIndex() const;

  // Frame animation over the image: the frames in turn, one cycle per duration, repeatCount cycles (0: for
  // ever); the image shows again once it stops or runs out.
  const std::vector<Image>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<Image> frames);
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const;
  // The frame animation's frame shown now; nothing while it is not animating.
  std::optional<std::size_t> animationFrameIndex() const;
  Size sizeThatFits(Size size) const override;

  // Where a picture of imageSize goes in bounds under a content mode.
  static Rect placement(ContentMode mode, Size imageSize, const Rect& bounds);

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  const Image& shownImage() const;
  double secondsToNextFrame(double now) const;
  double secondsToNextAnimationFrame(double now) const;
  double frameSeconds() const;

  Image image_;
  SizedPicture shown_;
  Image highlightedImage_;
  bool highlighted_ = false;
  double animationStart_ = 0;
  std::vector<Image> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  std::optional<double> framesStart_;
  RepaintTicker* ticker_;
  ImageLoad load_;
};

}  // namespace ui
