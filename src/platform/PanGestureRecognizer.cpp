/*
 * Turns one touch's window points into a translation and a velocity. Each handler calls the base
 * class first, and began, moved and ended then take a sample before any state change, so whoever
 * reacts to the state reads up-to-date values. A cancel takes no sample.
 */
#include "platform/PanGestureRecognizer.h"

#include <cmath>

#include "platform/AnimationClock.h"

namespace ui {

Point PanGestureRecognizer::translationInView(const View*) const { return current_ - origin_; }

// Moves the origin instead of storing an offset: passing zero makes later translations count from
// the current point.
void PanGestureRecognizer::setTranslation(Point translation, const View*) { origin_ = current_ - translation; }

Point PanGestureRecognizer::velocityInView(const View*) const {
  if (samples_.size() < 2) {
    return {};
  }
  const auto& [t0, p0] = samples_.front();
  const auto& [t1, p1] = samples_.back();
  // An average from the oldest kept sample to the newest: 12 points in 0.1 s give 120 points per
  // second.
  const double dt = t1 - t0;
  return dt > 0 ? Point{(p1.x - p0.x) / dt, (p1.y - p0.y) / dt} : Point{};
}

void PanGestureRecognizer::sample(const Touch& touch) {
  current_ = touch.windowLocation;
  const double now = AnimationClock::shared().now();
  samples_.emplace_back(now, current_);
  // Two samples always stay, so a finger that rests before release is measured over the rest and
  // reads as slow.
  while (samples_.size() > 2 && now - samples_.front().first > kVelocityWindow) {
    samples_.pop_front();
  }
}

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
  GestureRecognizer::touchesBegan(touch);
  samples_.clear();
  origin_ = touch.windowLocation;
  sample(touch);
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
  GestureRecognizer::touchesMoved(touch);
  sample(touch);
  if (isActive()) {
    setState(State::Changed);
  } else if (std::hypot(current_.x - origin_.x, current_.y - origin_.y) >= kStartDistance) {
    setState(State::Began);
  }
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
  GestureRecognizer::touchesEnded(touch);
  sample(touch);
  setState(isActive() ? State::Ended : State::Failed);
}

void PanGestureRecognizer::touchesCancelled(const Touch& touch) {
  GestureRecognizer::touchesCancelled(touch);
  setState(isActive() ? State::Cancelled : State::Failed);
}

void PanGestureRecognizer::reset() {
  GestureRecognizer::reset();
  samples_.clear();
}

}  // namespace ui
