/*
 * Paints a two-colour gradient over the rectangle it is asked to draw. The setters store a colour
 * and request a redraw, and drawRect reads both colours at paint time.
 */
#include "live/ZVGradientColorView.h"

#include <QLinearGradient>
#include <QPainter>

namespace hv {

ZVGradientColorView::ZVGradientColorView(const ui::Rect& frame) : ui::View(frame) {}

void ZVGradientColorView::setStartColor(const ui::Color& color) {
  startColor_ = color;
  setNeedsDisplay();
}

void ZVGradientColorView::setEndColor(const ui::Color& color) {
  endColor_ = color;
  setNeedsDisplay();
}

void ZVGradientColorView::drawRect(QPainter& painter, const ui::Rect& rect) {
  // Both points share the same x, so the colour changes only with height.
  QLinearGradient gradient(QPointF(rect.midX(), rect.y()), QPointF(rect.midX(), rect.maxY()));
  gradient.setColorAt(0, startColor_.toQColor());
  gradient.setColorAt(1, endColor_.toQColor());
  painter.fillRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()), gradient);
}

}  // namespace hv
