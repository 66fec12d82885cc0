#include "platform/SizedPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/PaintBands.h"

namespace ui {
namespace {

// Device rows a band: a picture's row goes to the engine as up to three spans (antialiased edges).
constexpr int kRows = 16;

// Device pixels a point, across and down: the painter's scale, which a widget's painter does not report as its
// device's pixel ratio when it draws into a picture of another ratio.
QSizeF pixelScale(const QPainter& painter) {
  const QTransform device = painter.deviceTransform();
  if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) return {device.m11(), device.m22()};
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  return {ratio, ratio};
}

// The copy's corner on the device's pixel grid, where drawing it is a copy of rows and not a resampling.
QPointF onPixels(const QPainter& painter, QPointF corner) {
  const QTransform device = painter.deviceTransform();
  if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) return corner;
  const QPointF pixel = device.map(corner);
  return {(std::round(pixel.x()) - device.dx()) / device.m11(), (std::round(pixel.y()) - device.dy()) / device.m22()};
}

QImage copyOf(const QPainter& painter, const Image& picture, Size shown, QSize pixels) {
  QImage copy(pixels, QImage::Format_ARGB32_Premultiplied);
  copy.fill(Qt::transparent);
  QPainter drawing(&copy);
  drawing.setRenderHints(painter.renderHints());
  const QSizeF scale = pixelScale(painter);
  drawing.scale(scale.width(), scale.height());
  const Rect whole{{0, 0}, shown};
  paintClippedInBands(drawing, whole.toQt(), kRows, [&] { picture.draw(drawing, whole); });
  return copy;
}

}  // namespace

void SizedPicture::draw(QPainter& painter, const Image& picture, const Rect& target) {
  if (picture.isNull() || target.isEmpty()) return;
  const QSizeF scale = pixelScale(painter);
  const QSize pixels(static_cast<int>(std::ceil(target.width() * scale.width())),
                     static_cast<int>(std::ceil(target.height() * scale.height())));
  const QSize own = picture.pixels().size();
  const bool stretched = picture.capInsets() != EdgeInsets{};
  if (!stretched && (own == pixels || pixels.width() > own.width() || pixels.height() > own.height())) {
    copy_ = QImage();
    copiedFrom_ = Image();
    paintClippedInBands(painter, target.toQt(), kRows, [&] { picture.draw(painter, target); });
    return;
  }
  const QPointF corner = onPixels(painter, target.origin.toQt());
  if (!(copiedFrom_ == picture) || shownPixels_ != pixels || copyScale_ != scale) {
    // Drawn once (a row flung past) it is not worth a copy: straight, onto the grid the copy would take.
    copy_ = QImage();
    copiedFrom_ = picture;
    shownPixels_ = pixels;
    copyScale_ = scale;
    const Rect placed{Point::fromQt(corner), target.size};
    paintClippedInBands(painter, placed.toQt(), kRows, [&] { picture.draw(painter, placed); });
    return;
  }
  if (copy_.isNull()) copy_ = copyOf(painter, picture, target.size, pixels);
  for (int y = 0; y < pixels.height(); y += kRows) {
    const int h = std::min(kRows, pixels.height() - y);
    painter.drawImage(QRectF(corner.x(), corner.y() + y / scale.height(), pixels.width() / scale.width(),
                             h / scale.height()),
                      copy_, QRectF(0, y, pixels.width(), h));
  }
}

}  // namespace ui
