#pragma once
// Drawing that the raster engine does not copy straight in (translucent fills, scaled or translucent pictures)
// goes to it as spans, one or a few a device row; past about 96 spans in one call it hands them to its threads
// and waits for them, which costs more than the drawing. Bands of whole device rows keep each call under that
// and leave no seams.
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace ui {

// A picture copied on the pixel grid goes to the engine as one span a row: bands of this many rows stay under
// the hand-off.
constexpr int kGridCopyRows = 64;

// Until the next restore, the painter draws in the device's own pixels: the world transform undoes the scale and
// shift the widget and the device's pixel ratio put under it (a plain reset leaves the ratio's scale).
inline void drawInDevicePixels(QPainter& painter) {
  painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
}

// Runs `draw` once a band of `rect`, each band at most `rows` device rows and whole pixels in device space;
// under a turn or shear, once for all of `rect`.
template <class Draw>
void paintInBands(QPainter& painter, const QRectF& rect, double rows, Draw draw) {
  const QTransform device = painter.deviceTransform();
  if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
    draw(rect);
    return;
  }
  const QRectF pixels = device.mapRect(rect);
  const double left = std::floor(pixels.left()), right = std::ceil(pixels.right());
  const auto local = [&](double x, double y) {
    return QPointF((x - device.dx()) / device.m11(), (y - device.dy()) / device.m22());
  };
  for (double y = std::floor(pixels.top()); y < pixels.bottom(); y += rows) {
    draw(QRectF(local(left, y), local(right, std::min(y + rows, std::ceil(pixels.bottom())))));
  }
}

// `paint` clipped to one band at a time.
template <class Paint>
void paintClippedInBands(QPainter& painter, const QRectF& rect, double rows, Paint paint) {
  paintInBands(painter, rect, rows, [&](const QRectF& band) {
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    paint();
    painter.restore();
  });
}

}  // namespace ui
