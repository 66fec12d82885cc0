/*
 * Loads, stretches, scales and makes images, and plays a pop animation on a view. Bundle lookups
 * and scaling report failure as an empty image, so callers need to test for one. Scaling down to a
 * width goes through the general scaler and so falls under its size limit too.
 */
#include "widgets/HVImageHelpers.h"

#include <QPainter>
#include <cmath>

#include "platform/Animation.h"
#include "platform/ImageLibrary.h"

namespace hv {

ui::Image bundleImageImageName(std::string_view name) {
  auto& library = ui::ImageLibrary::shared();
  return library.hasImageNamed(name) ? library.imageNamed(name) : ui::Image();
}

ui::Image stretchableImageWithImage(std::string_view name) {
  // Caps are floored to whole units: a width of 25 gives a left cap of 12.
  const ui::Image image = bundleImageImageName(name).withScale(2);
  const ui::Size size = image.size();
  return image.stretchable(std::floor(size.width / 2), std::floor(size.height / 2));
}

ui::Image stretchedFromMiddle(std::string_view name) {
  const auto image = ui::Image::named(name);
  return image.stretchable(image.size().width / 2, image.size().height / 2);
}

// Sides are rounded first, so 0.4 becomes 0 and gives an empty image. The negated comparison also
// turns away NaN, and the size check runs in doubles, before the casts to int. Each pixel counts
// as 4 bytes: 1000 by 1000 needs 4,000,000.
ui::Image imageWithImageScaledToSize(const ui::Image& image, ui::Size size) {
  const double w = std::round(size.width);
  const double h = std::round(size.height);
  // Sizes come from outside pictures too: nothing larger than a decoded outside picture may be.
  if (image.isNull() || !(w >= 1 && h >= 1) || w * h * 4 > static_cast<double>(ui::Image::kDecodeBudgetBytes)) {
    return {};
  }
  QImage pixels(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, which would show through wherever the source is
  // translucent.
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, w, h), image.pixels());
  // Painting must end before the pixels are moved out from under the painter.
  painter.end();
  return ui::Image(std::move(pixels), 1.0);
}

ui::Image scaleImageSmall(const ui::Image& image, double maxWidth) {
  const ui::Size size = image.size();
  // Never enlarges: an image no wider than maxWidth comes back as it is. An 800 by 600 image with
  // maxWidth 400 becomes 400 by 300.
  if (image.isNull() || !(size.width > maxWidth)) return image;
  return imageWithImageScaledToSize(image, {maxWidth, size.height * maxWidth / size.width});
}

ui::Image HVGetImageWithColor(const ui::Color& color) {
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  pixel.fill(color.toQColor());
  return ui::Image(std::move(pixel), 1.0);
}

void HVShowBigAnimationWithScale(ui::View& view, double scale) {
  // Clears whatever still runs on the view, so that no earlier animation competes with this one.
  ui::Animation::removeAllAnimations(view);
  ui::KeyframeAnimation pop;
  pop.keyPath = "transform.scale";
  // Grows from a tenth to full size by half time, then goes on to the given scale.
  pop.values = {{0.1}, {1.0}, {scale}};
  pop.keyTimes = {0, 0.5, 1};
  pop.curves = {ui::AnimationCurve::Linear};
  ui::Animation::addAnimation(view, "SHOW", std::move(pop));
}

}  // namespace hv
