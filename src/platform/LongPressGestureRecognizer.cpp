/*
 * Recognises a touch held in place. touchesBegan notes where it landed and starts a one-shot
 * timer; if that fires while the state is still Possible, the gesture begins, and later touches
 * report its changes and end. Moving too far, lifting or cancelling before then stops the timer
 * and fails the gesture.
 */
#include "platform/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopWaiting(); }

void LongPressGestureRecognizer::touchesBegan(const Touch& touch) {
  GestureRecognizer::touchesBegan(touch);
  down_ = touch.windowLocation;
  // The timer's block holds a guarded pointer, which turns null if the recognizer is deleted
  // first.
  QPointer<LongPressGestureRecognizer> self(this);
  pressTimer_ = Timer::scheduledTimerWithTimeInterval(minimumDuration_, false, [self](Timer&) {
    if (self && self->state() == State::Possible && !self->isPendingRecognition()) {
      self->setState(State::Began);
    }
  });
}

void LongPressGestureRecognizer::touchesMoved(const Touch& touch) {
  GestureRecognizer::touchesMoved(touch);
  if (isActive()) {
    // Once begun, the press may move any distance. Before that, 6 across and 8 down is exactly 10
    // and still within the default limit.
    setState(State::Changed);
  } else if (std::hypot(touch.windowLocation.x - down_.x, touch.windowLocation.y - down_.y) > allowableMovement_) {
    stopWaiting();
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const Touch& touch) {
  GestureRecognizer::touchesEnded(touch);
  stopWaiting();
  setState(isActive() ? State::Ended : State::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const Touch& touch) {
  GestureRecognizer::touchesCancelled(touch);
  stopWaiting();
  setState(isActive() ? State::Cancelled : State::Failed);
}

void LongPressGestureRecognizer::reset() {
  GestureRecognizer::reset();
  stopWaiting();
}

void LongPressGestureRecognizer::stopWaiting() {
  if (pressTimer_) {
    pressTimer_->invalidate();
    pressTimer_.reset();
  }
}

}  // namespace ui
