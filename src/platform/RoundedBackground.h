#pragma once
// A rounded view's fill, frame after frame. Traced as a path, the whole outline is turned into spans every frame;
// only the rows a corner reaches differ from a rectangle, so those rows are drawn once into two strips at the
// device's pixels and copied in, and the rows between them are a plain rectangle fill.
#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace ui {

class RoundedBackground {
 public:
  void fill(QPainter& painter, const QRectF& rect, const QPainterPath& shape, double radius, const QBrush& brush);

 private:
  // Under a turn, or with a picture for a brush, the outline is traced a band at a time.
  static void fillTraced(QPainter& painter, const QRectF& rect, const QPainterPath& shape, double radius,
                         const QBrush& brush);
  void makeStrips(const QPainterPath& shape, const QTransform& toStrip, const QRect& rows, const QRect& middle,
                  const QBrush& brush);

  QImage top_, bottom_;
  QPainterPath stripsShape_;
  QTransform stripsTransform_;
  QColor stripsColour_;
};

}  // namespace ui
