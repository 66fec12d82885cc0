/*
 * Turns a begin, change and end sequence into gesture states on one recogniser. The dispatcher
 * picks its target at the start and keeps it until the end, wherever the fingers move; the
 * QPointer clears itself if the recogniser is destroyed, and later calls then do nothing.
 */
#include "platform/PinchGestureRecognizer.h"

#include "platform/TouchDispatcher.h"
#include "platform/View.h"

namespace ui {

// One finger is never a pinch: the touch feed does not wait for this recogniser.
void PinchGestureRecognizer::touchesBegan(const Touch&) {
  if (state() == State::Possible) setState(State::Failed);
}

void PinchGestureRecognizer::pinchBegan(Point centre) {
  // A recogniser disabled here never enters Began, so the state checks below also drop the changes
  // and the end.
  if (!isEnabled()) return;
  reset();
  centre_ = centre;
  scale_ = 1;
  deliver(State::Began);
}

void PinchGestureRecognizer::pinchChanged(double scale) {
  if (state() != State::Began && state() != State::Changed) return;
  scale_ = scale;
  deliver(State::Changed);
}

void PinchGestureRecognizer::pinchEnded() {
  if (state() != State::Began && state() != State::Changed) return;
  deliver(State::Ended);
  reset();
}

PinchDispatcher& PinchDispatcher::shared() {
  static PinchDispatcher dispatcher;
  return dispatcher;
}

void PinchDispatcher::begin(View& root, Point centre) {
  // Finishes a pinch still in progress, so its recogniser gets Ended before another target is
  // chosen.
  end();
  if (TouchDispatcher::shared().holdsNewTouches()) return;
  for (View* view = root.hitTest(root.convertPointFrom(centre, nullptr)); view; view = view->superview()) {
    for (auto* recognizer : view->findChildren<PinchGestureRecognizer*>(Qt::FindDirectChildrenOnly)) {
      if (!recognizer->isEnabled()) continue;
      target_ = recognizer;
      recognizer->pinchBegan(centre);
      return;
    }
  }
}

void PinchDispatcher::change(double scale) {
  if (target_) target_->pinchChanged(scale);
}

void PinchDispatcher::end() {
  if (target_) target_->pinchEnded();
  target_ = nullptr;
}

}  // namespace ui
