/*
 * Keeps one gesture's state and leaves it to the shared arena when a change takes effect. A
 * recogniser reports through setState; the arena answers with deliver, which sets the state and
 * runs the actions, or with defer, which leaves it waiting. Failure alone is recorded at once,
 * before the arena hears of it.
 */
#include "platform/GestureRecognizer.h"

#include "platform/GestureArena.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(View* view, Action action) : QObject(view) {
  if (action) {
    actions_.push_back(std::move(action));
  }
  auto& touches = TouchDispatcher::shared();
  // The first recogniser installs the arena; a filter already set is left in place.
  if (touches.filter() == nullptr) {
    touches.setFilter(&GestureArena::shared());
  }
}

GestureRecognizer::~GestureRecognizer() { GestureArena::shared().forget(this); }

View* GestureRecognizer::view() const { return qobject_cast<View*>(parent()); }

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Only a gesture under way has something to cancel; otherwise the flag just keeps it out of
  // later touches.
  if (!enabled && (state_ == State::Began || state_ == State::Changed)) {
    setState(State::Cancelled);
  }
}

void GestureRecognizer::requireGestureRecognizerToFail(GestureRecognizer* other) {
  requiredToFail_.emplace_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const { return lastTouch_.locationInView(view); }

void GestureRecognizer::touchesBegan(const Touch& touch) { lastTouch_ = touch; }
void GestureRecognizer::touchesMoved(const Touch& touch) { lastTouch_ = touch; }
void GestureRecognizer::touchesEnded(const Touch& touch) { lastTouch_ = touch; }
void GestureRecognizer::touchesCancelled(const Touch& touch) { lastTouch_ = touch; }

void GestureRecognizer::reset() {
  state_ = State::Possible;
  pending_ = State::Possible;
}

void GestureRecognizer::setState(State state) {
  // Failed and Cancelled hold until reset, so late reports from the same touch are dropped.
  if (state == State::Possible || state_ == State::Failed || state_ == State::Cancelled) {
    return;
  }
  if (state == State::Failed) {
    state_ = State::Failed;
    // Must precede didFail, or resolvePending would still treat this one as waiting.
    pending_ = State::Possible;
    GestureArena::shared().didFail(*this);
    return;
  }
  if (isPendingRecognition()) {
    // Deferred at Began and since Ended, it reports Ended alone.
    pending_ = state;  // still waiting: it will report the latest
    return;
  }
  GestureArena::shared().requestState(*this, state);
}

void GestureRecognizer::deliver(State state) {
  state_ = state;
  if (state == State::Failed || state == State::Possible) {
    return;
  }
  const auto actions = actions_;  // an action may add targets
  for (const auto& action : actions) {
    action(*this);
  }
}

}  // namespace ui
