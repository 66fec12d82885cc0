/*
 * Draws an on/off control and flips it when a tracked touch ends in or near it. The state is
 * stored before the value-changed actions go out, so a handler reading isOn() sees the new value;
 * setOn() itself sends nothing.
 */
#include "platform/Switch.h"

#include <QPainterPath>

namespace ui {

Switch::Switch(const Rect& frame) : Control(frame) { setSize(sizeThatFits({})); }

void Switch::setOn(bool on, bool) {
  on_ = on;
  update();
}

void Switch::setOnTintColor(const Color& color) {
  onTint_ = color;
  update();
}

void Switch::setThumbTintColor(const Color& color) {
  thumbTint_ = color;
  update();
}

void Switch::touchesEnded(const Touch& touch) {
  // Read before the base handles the end of the touch, so the test below sees the state from while
  // it was down.
  const bool wasTracking = isTracking();
  Control::touchesEnded(touch);
  if (!wasTracking || !bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this))) return;
  setOn(!on_, true);
  sendActionsForControlEvents(ValueChanged);
}

void Switch::drawRect(QPainter& painter, const Rect& rect) {
  const QRectF track = QRectF(rect.x(), rect.midY() - 15.5, 51, 31).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(track, track.height() / 2, track.height() / 2);
  if (on_) {
    painter.fillPath(path, onTint_.toQColor());
  } else {
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(QColor(229, 229, 234), 1.5));
    painter.drawPath(path);
  }
  // With rect at the origin the track is 50 by 30 and the knob 26, its left edge at 2.5 when off
  // and 22.5 when on.
  const double knob = track.height() - 4;
  const QRectF thumb(on_ ? track.right() - 2 - knob : track.left() + 2, track.top() + 2, knob, knob);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 40));
  painter.drawEllipse(thumb.translated(0, 1.5));
  painter.setBrush(thumbTint_.toQColor());
  painter.setPen(QPen(QColor(0, 0, 0, 25), 0.5));
  painter.drawEllipse(thumb);
}

}  // namespace ui
