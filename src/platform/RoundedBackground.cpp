/*
 * Fills a rounded shape from two cached corner strips and a rectangle, or traces the path when
 * that split doesn't apply. The strips are reused until the shape, colour, scale, subpixel
 * position or corner height changes. Both tracing branches drop them, so the next eligible fill
 * builds new ones.
 */
#include "platform/RoundedBackground.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/PaintBands.h"

namespace ui {

void RoundedBackground::fillTraced(QPainter& painter, const QRectF& rect, const QPainterPath& shape, double radius,
                                   const QBrush& brush) {
  paintInBands(painter, rect, 6, [&](const QRectF& band) {
    // A band wholly between the corner rows has straight sides, so a rectangle fill is enough.
    if (band.top() >= rect.top() + radius && band.bottom() <= rect.bottom() - radius) {
      painter.fillRect(band & rect, brush);
      return;
    }
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.fillPath(shape, brush);
    painter.restore();
  });
}

// The corner rows drawn as the path would be, at the same place between pixels, so a strip copied in is exactly
// what tracing the path there would have drawn.
void RoundedBackground::makeStrips(const QPainterPath& shape, const QTransform& toStrip, const QRect& rows,
                                   const QRect& middle, const QBrush& brush) {
  const auto strip = [&](int firstRow, int endRow) {
    QImage image(rows.width(), endRow - firstRow, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // toStrip puts rows.top() at row 0, and this shift moves firstRow there instead: with rows
    // from 10 and a strip from 52, it is -42.
    painter.setTransform(toStrip * QTransform::fromTranslate(0, rows.top() - firstRow));
    painter.fillPath(shape, brush);
    return image;
  };
  top_ = strip(rows.top(), middle.top());
  bottom_ = strip(middle.bottom() + 1, rows.bottom() + 1);
  stripsShape_ = shape;
  stripsTransform_ = toStrip;
  stripsColour_ = brush.color();
}

void RoundedBackground::fill(QPainter& painter, const QRectF& rect, const QPainterPath& shape, double radius,
                             const QBrush& brush) {
  const QTransform device = painter.deviceTransform();
  // Strips are copied upright pixel for pixel, so a turn, shear or mirroring, or a brush that
  // isn't one plain colour, rules them out.
  if (brush.style() != Qt::SolidPattern || device.type() > QTransform::TxScale || device.m11() <= 0 ||
      device.m22() <= 0) {
    top_ = bottom_ = QImage();
    fillTraced(painter, rect, shape, radius, brush);
    return;
  }
  const QRectF pixels = device.mapRect(rect);
  const auto down = [](double v) { return static_cast<int>(std::floor(v)); };
  const auto up = [](double v) { return static_cast<int>(std::ceil(v)); };
  // QRect's corner points are inclusive, hence the -1: pixels from 10 to 60 cover rows 10 to 59.
  const QRect rows(QPoint(down(pixels.left()), down(pixels.top())),
                   QPoint(up(pixels.right()) - 1, up(pixels.bottom()) - 1));
  // The whole rows between the corners' curves.
  const double curve = radius * device.m22();
  // For pixels from 10 to 60 and a curve of 8, the middle is rows 18 to 51, leaving 10 to 17 and
  // 52 to 59 to the strips.
  const QRect middle(QPoint(rows.left(), up(pixels.top() + curve)),
                     QPoint(rows.right(), down(pixels.bottom() - curve) - 1));
  // Square corners need no strips, and curves that meet leave no rows between them.
  if (curve <= 0 || middle.height() <= 0) {
    top_ = bottom_ = QImage();
    fillTraced(painter, rect, shape, radius, brush);
    return;
  }
  // Points to the strips' pixels: the same while the view moves by whole pixels.
  const QTransform toStrip = device * QTransform::fromTranslate(-rows.left(), -rows.top());
  // The height check catches a changed radius that moves the split while the other keys stay
  // equal.
  if (top_.isNull() || stripsColour_ != brush.color() || stripsTransform_ != toStrip || stripsShape_ != shape ||
      top_.height() != middle.top() - rows.top()) {
    makeStrips(shape, toStrip, rows, middle, brush);
  }
  painter.save();
  drawInDevicePixels(painter);
  painter.drawImage(rows.topLeft(), top_);
  painter.drawImage(QPoint(rows.left(), middle.bottom() + 1), bottom_);
  // The sides keep their fractional position, while top and bottom lie on whole rows and meet the
  // strips without gap or overlap.
  const QRectF flat(pixels.left(), middle.top(), pixels.width(), middle.height());
  const QBrush colour(brush.color());
  if (colour.isOpaque() && painter.opacity() >= 1) {
    painter.fillRect(flat, colour);
  } else {
    paintInBands(painter, flat, 24, [&](const QRectF& band) { painter.fillRect(band & flat, colour); });
  }
  painter.restore();
}

}  // namespace ui
