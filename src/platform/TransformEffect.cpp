/*
 * Draws a widget's picture through a transform about the centre of its rectangle. The bounding
 * rectangle and the drawing both go through aboutCentre(), so the area Qt repaints matches what is
 * painted.
 */
#include "platform/TransformEffect.h"

#include <QPainter>

namespace ui {

void TransformEffect::setTransform(const QTransform& transform) {
  transform_ = transform;
  updateBoundingRect();
  update();
}

QTransform TransformEffect::aboutCentre(const QRectF& rect) const {
  const QPointF c = rect.center();
  // Qt applies the left factor first: centre to origin, transform, back. Scaling 0 to 100 by 0.5
  // gives 25 to 75.
  return QTransform::fromTranslate(-c.x(), -c.y()) * transform_ * QTransform::fromTranslate(c.x(), c.y());
}

QRectF TransformEffect::boundingRectFor(const QRectF& rect) const { return aboutCentre(rect).mapRect(rect); }

void TransformEffect::draw(QPainter* painter) {
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (pixmap.isNull()) return;
  const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setRenderHint(QPainter::Antialiasing);
  // Combined with the painter's present transform, not put in its place.
  painter->setWorldTransform(aboutCentre(source), true);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

}  // namespace ui
