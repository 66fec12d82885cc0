/*
 * Shows a still picture, an animated one, or a list of frames played over either. Both kinds of
 * animation are computed from AnimationClock and a start time rather than from a stored frame
 * number, so drawing and the ticker's waiting times must follow the same arithmetic. shownImage
 * picks what is drawn, and placement decides where. Setting a picture also drops any remote load
 * still pending.
 */
#include "platform/ImageView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ImageView::ImageView(const Rect& frame)
    : View(frame), ticker_(new RepaintTicker(this, [this](double now) { return secondsToNextFrame(now); })) {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image) : ImageView(Rect{{0, 0}, image.size()}) { setImage(image); }

void ImageView::setImage(const Image& image) {
  // Without this, a slower earlier load could replace the picture being set now.
  load_.cancel();
  image_ = image;
  animationStart_ = AnimationClock::shared().now();
  // A running frame animation needs the ticker even when the new picture is still.
  if (image.isAnimated() || isAnimating()) {
    ticker_->start();
  } else {
    ticker_->stop();
  }
  setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image) {
  highlightedImage_ = image;
  setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void ImageView::setImageWithURL(const std::string& url, const Image& placeholder,
                                std::function<void(const Image&)> completion, ImageDetail detail) {
  // Must come before the load starts: setImage cancels pending loads, and a picture in memory
  // arrives before start returns, so the placeholder would replace it.
  setImage(placeholder);
  load_.start(this, url, [this, completion](const Image& image) {
    // On failure the placeholder stays, and the completion still gets the null image.
    if (!image.isNull()) setImage(image);
    if (completion) completion(image);
  }, detail);
}

// A running frame animation wins over the highlighted picture, which wins over the plain one.
const Image& ImageView::shownImage() const {
  if (const auto frame = animationFrameIndex()) return animationImages_[*frame];
  return highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
}

std::size_t ImageView::currentFrameIndex() const {
  const Image& image = shownImage();
  const double total = image.duration();
  if (!image.isAnimated() || total <= 0) return 0;
  // With frames of 0.1, 0.2 and 0.1 seconds, 0.95 seconds after the start leaves 0.15 of the third
  // cycle; less the first 0.1, that falls in frame 1.
  double t = std::fmod(AnimationClock::shared().now() - animationStart_, total);
  const auto& frames = image.frames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (t < frames[i].duration) return i;
    t -= frames[i].duration;
  }
  // Reached when rounding leaves a sliver of time after the last frame.
  return frames.size() - 1;
}

void ImageView::setAnimationImages(std::vector<Image> frames) {
  animationImages_ = std::move(frames);
  setNeedsDisplay();
}

// With no duration set, the frames play at 30 a second; four frames over 2 seconds last 0.5 each.
double ImageView::frameSeconds() const {
  if (animationImages_.empty()) return 0;
  return (animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0) /
         static_cast<double>(animationImages_.size());
}

void ImageView::startAnimating() {
  if (animationImages_.empty()) return;
  framesStart_ = AnimationClock::shared().now();
  ticker_->start();
  setNeedsDisplay();
}

void ImageView::stopAnimating() {
  if (!framesStart_) return;
  framesStart_.reset();
  // An animated picture underneath still needs the ticker once the frames stop.
  if (!image_.isAnimated()) ticker_->stop();
  setNeedsDisplay();
}

std::optional<std::size_t> ImageView::animationFrameIndex() const {
  if (!framesStart_ || animationImages_.empty()) return std::nullopt;
  const double step = frameSeconds();
  // A whole number of steps after the start is that step, whatever the clock's rounding.
  const auto steps = static_cast<std::size_t>((AnimationClock::shared().now() - *framesStart_) / step + 1e-9);
  const std::size_t count = animationImages_.size();
  // Four frames of 0.5 seconds repeated twice end at step 8, 4 seconds in. framesStart_ stays set,
  // so running out shows only in this result.
  if (animationRepeatCount_ > 0 && steps >= count * static_cast<std::size_t>(animationRepeatCount_)) {
    return std::nullopt;
  }
  return steps % count;
}

bool ImageView::isAnimating() const { return animationFrameIndex().has_value(); }

// Needs framesStart_ to be set, which the caller learns from animationFrameIndex. With steps of
// 0.5 and 1.2 elapsed, the next boundary is 1.5, so the wait is 0.3. The small allowance matches
// the index's, so a boundary just reached yields a whole step, not a wait of almost nothing.
double ImageView::secondsToNextAnimationFrame(double now) const {
  const double step = frameSeconds();
  const double elapsed = now - *framesStart_;
  return step * (std::floor(elapsed / step + 1e-9) + 1) - elapsed;
}

double ImageView::secondsToNextFrame(double now) const {
  if (animationFrameIndex()) return secondsToNextAnimationFrame(now);
  const double total = image_.duration();
  if (!image_.isAnimated() || total <= 0) return 0;
  const double elapsed = std::fmod(now - animationStart_, total);
  double boundary = 0;
  for (const auto& f : image_.frames()) {
    boundary += f.duration;
    // A boundary just reached counts as passed, so the wait runs to the following one.
    if (boundary > elapsed + 1e-9) break;
  }
  return boundary - elapsed;
}

Size ImageView::sizeThatFits(Size) const { return image_.size(); }

Rect ImageView::placement(ContentMode mode, Size imageSize, const Rect& b) {
  // Also keeps the divisions below from dividing by zero.
  if (imageSize.width <= 0 || imageSize.height <= 0) return b;
  const double sx = b.width() / imageSize.width;
  const double sy = b.height() / imageSize.height;
  auto centred = [&](double scale) {
    const Size s{imageSize.width * scale, imageSize.height * scale};
    return Rect{b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
  };
  const Rect natural = centred(1);
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    // A 100 by 50 picture in 200 by 200 has ratios 2 and 4: fit gives 200 by 100 with bands above
    // and below, fill gives 400 by 200 reaching 100 past each side.
    case ContentMode::ScaleAspectFit: return centred(std::min(sx, sy));
    case ContentMode::ScaleAspectFill: return centred(std::max(sx, sy));
    case ContentMode::Center: return natural;
    case ContentMode::Top: return {natural.x(), b.y(), imageSize.width, imageSize.height};
    case ContentMode::Bottom: return {natural.x(), b.maxY() - imageSize.height, imageSize.width, imageSize.height};
    case ContentMode::Left: return {b.x(), natural.y(), imageSize.width, imageSize.height};
    case ContentMode::Right: return {b.maxX() - imageSize.width, natural.y(), imageSize.width, imageSize.height};
  }
  return b;
}

void ImageView::drawRect(QPainter& painter, const Rect& rect) {
  const Image& image = shownImage();
  if (image.isNull()) return;
  const Image frame = image.isAnimated() ? image.frameImage(currentFrameIndex()) : image;
  shown_.draw(painter, frame, placement(contentMode(), image.size(), rect));
}

}  // namespace ui
