/*
 * Runs a caller's drawing code over a bitmap sized for the main screen and returns it as an Image.
 */
#include "platform/ImageContext.h"

#include <cmath>

#include "platform/Screen.h"

namespace ui {

Image drawImage(Size size, const std::function<void(QPainter&)>& draw) {
  const double scale = Screen::main().scale();
  // Rounded up and at least 1: 10.2 points at scale 2 give 21 pixels, and 0 points give 1, as an
  // empty QImage cannot be painted on.
  const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  QImage pixels(w, h, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  {
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
  }
  return Image(std::move(pixels), scale);
}

}  // namespace ui
