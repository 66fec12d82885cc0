/*
 * Recognizes a run of taps by counting lifted touches near the first touch point. Between taps a
 * timer limits the wait; the next touch, reset() or destruction cancels it.
 */
#include "platform/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { stopWaiting(); }

void TapGestureRecognizer::touchesBegan(const Touch& touch) {
  GestureRecognizer::touchesBegan(touch);
  stopWaiting();
  // Later taps are measured from the first one, so small shifts cannot add up across the run.
  if (taps_ == 0) {
    firstDown_ = touch.windowLocation;
  } else if (distance(touch.windowLocation, firstDown_) > kAllowableMovement) {
    setState(State::Failed);
  }
}

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
  GestureRecognizer::touchesMoved(touch);
  if (distance(touch.windowLocation, firstDown_) > kAllowableMovement) {
    setState(State::Failed);
  }
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
  GestureRecognizer::touchesEnded(touch);
  // With two taps required, the first lift counts 1 and starts the timer, the second reaches 2 and
  // ends the gesture.
  if (++taps_ >= tapsRequired_) {
    setState(State::Ended);
    return;
  }
  QPointer<TapGestureRecognizer> self(this);
  nextTapDeadline_ = Timer::scheduledTimerWithTimeInterval(kMaximumTapInterval, false, [self](Timer&) {
    // The recognizer may be gone or already decided when the timer fires.
    if (self && self->state() == State::Possible) {
      self->setState(State::Failed);
    }
  });
}

void TapGestureRecognizer::touchesCancelled(const Touch& touch) {
  GestureRecognizer::touchesCancelled(touch);
  setState(State::Failed);
}

void TapGestureRecognizer::reset() {
  GestureRecognizer::reset();
  stopWaiting();
  taps_ = 0;
}

void TapGestureRecognizer::stopWaiting() {
  if (nextTapDeadline_) {
    nextTapDeadline_->invalidate();
    nextTapDeadline_.reset();
  }
}

}  // namespace ui
