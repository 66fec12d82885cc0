/*
 * Draws a wheel whose bright spoke is worked out from the clock at paint time, so no step counter
 * is kept. startAnimating sets the start time that both the ticker's callback and leadingSpoke
 * measure from, which keeps repaints and spoke changes in step. drawRect then shades each spoke by
 * its distance behind the leading one.
 */
#include "platform/ActivityIndicatorView.h"

#include <cmath>

namespace ui {

namespace {
constexpr double kStep = 1.0 / ActivityIndicatorView::kSpokes;
Color colorFor(ActivityIndicatorStyle style) {
  return style == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : style_(style), color_(colorFor(style)), ticker_(new RepaintTicker(this, [this](double now) {
        // Time left until the next spoke change: 0.10 s after the start, 0.0167 of the second step
        // has passed, so 0.0667 remains.
        return kStep - std::fmod(now - start_, kStep);
      })) {
  setUserInteractionEnabled(false);
  sizeToFit();
  setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
  // A repeated start must not reset start_, or the wheel would jump back to the top spoke.
  if (animating_) return;
  animating_ = true;
  start_ = AnimationClock::shared().now();
  setHidden(false);
  ticker_->start();
  update();
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  ticker_->stop();
  if (hidesWhenStopped_) setHidden(true);
  update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While spinning only the flag changes; stopAnimating applies it later.
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
  style_ = style;
  // Replaces any colour given earlier through setColor.
  color_ = colorFor(style);
  sizeToFit();
  update();
}

void ActivityIndicatorView::setColor(const Color& color) {
  color_ = color;
  update();
}

int ActivityIndicatorView::leadingSpoke() const {
  if (!animating_) return 0;
  // The small addend keeps a time right on a step boundary from rounding down to the previous
  // spoke. At 0.25 s this gives 3; at 1 s, 12 wraps to 0.
  return static_cast<int>(std::floor((AnimationClock::shared().now() - start_) / kStep + 1e-9)) % kSpokes;
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
  return style_ == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::drawRect(QPainter& painter, const Rect& rect) {
  const double radius = std::min(rect.width(), rect.height()) / 2;
  const double thickness = radius * 0.2;
  const int lead = leadingSpoke();
  painter.save();
  painter.translate(rect.midX(), rect.midY());
  for (int i = 0; i < kSpokes; ++i) {
    // The leading spoke is solid; those behind it fade out.
    const int behind = (lead - i + kSpokes) % kSpokes;
    QColor c = color_.toQColor();
    // With spoke 3 leading, spoke 2 is 1 behind and gets 0.93 of the colour's own alpha, while
    // spoke 4 is 11 behind and gets 0.23.
    c.setAlphaF(static_cast<float>(c.alphaF() * (animating_ ? 1.0 - behind * 0.07 : 0.45)));
    painter.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
    // The round cap adds half the thickness: at radius 10 the line stops at 9 and its cap reaches
    // 10.
    painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius + thickness / 2));
    painter.rotate(360.0 / kSpokes);
  }
  painter.restore();
}

}  // namespace ui
