/*
 * Decides which recognisers take effect for a touch. A Began gathers the eligible ones, and
 * filterTouch feeds them each phase; they answer through requestState or didFail, so the arena is
 * re-entered in the middle of its own feed. A request is delivered, deferred or failed, and every
 * outcome ends in cleanUp, which resets finished recognisers only when no touch is down and nobody
 * waits. Loops that call recognisers run over copies of the lists, as an action may change them or
 * destroy a recogniser.
 */
#include "platform/GestureArena.h"

#include <algorithm>

#include "platform/Control.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"

namespace ui {

using State = GestureRecognizer::State;

namespace {
// Ended is both final and active: such a recogniser takes no more touches, yet until its reset it
// still makes those that require its failure fail.
bool isFinal(State s) { return s == State::Ended || s == State::Cancelled || s == State::Failed; }
bool isActive(State s) { return s == State::Began || s == State::Changed || s == State::Ended; }

// One delegate's consent is enough, and each is asked with its own recogniser first.
bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
  return (a.delegate() && a.delegate()->gestureRecognizerShouldRecognizeSimultaneously(a, b)) ||
         (b.delegate() && b.delegate()->gestureRecognizerShouldRecognizeSimultaneously(b, a));
}
}  // namespace

GestureArena& GestureArena::shared() {
  static GestureArena arena;
  return arena;
}

std::vector<GestureRecognizer*> GestureArena::recognizersFor(const Touch& touch) const {
  std::vector<GestureRecognizer*> found;
  // A tap on a control (a button in a row) belongs to the control, not to taps watched further up.
  const bool onControl = qobject_cast<Control*>(touch.view.data()) != nullptr;
  // Goes from the touched view outwards, so inner recognisers are fed, and can win, before outer
  // ones.
  for (View* v = touch.view; v; v = v->superview()) {
    for (auto* recognizer : v->findChildren<GestureRecognizer*>(Qt::FindDirectChildrenOnly)) {
      const bool tapAboveControl = onControl && v != touch.view && qobject_cast<TapGestureRecognizer*>(recognizer);
      if (!tapAboveControl && recognizer->isEnabled() && v->isUserInteractionEnabled() &&
          !recognizer->isPendingRecognition() &&
          (!recognizer->delegate() || recognizer->delegate()->gestureRecognizerShouldReceiveTouch(*recognizer, touch))) {
        found.push_back(recognizer);
      }
    }
  }
  return found;
}

bool GestureArena::filterTouch(const Touch& touch) {
  if (touch.phase == Touch::Phase::Began) {
    claimed_ = false;
    touching_ = true;
    touchSet_.clear();
    for (auto* recognizer : recognizersFor(touch)) {
      touchSet_.emplace_back(recognizer);
      track(recognizer);
    }
  }
  const bool ending = touch.phase == Touch::Phase::Ended || touch.phase == Touch::Phase::Cancelled;
  // Cleared before the feed: a recognition made during the final phase neither claims the touch
  // nor cancels it in the view, and its cleanUp can reset at once.
  touching_ = !ending;
  const auto receivers = touchSet_;  // a recogniser's action may start another touch
  // Who may see this phase is settled before any sees it: a winner's end resets the recognisers it failed, and
  // those must not take the same end for a fresh touch (a drag would end as a tap).
  std::vector<bool> settled;
  for (const auto& recognizer : receivers) {
    settled.push_back(!recognizer || isFinal(recognizer->state()));
  }
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    const auto& recognizer = receivers[i];
    // State and pointer are checked again because a recogniser earlier in this loop may have
    // failed or destroyed this one.
    if (settled[i] || !recognizer || isFinal(recognizer->state()) || recognizer->isPendingRecognition()) {
      continue;
    }
    switch (touch.phase) {
      case Touch::Phase::Began: recognizer->touchesBegan(touch); break;
      case Touch::Phase::Moved: recognizer->touchesMoved(touch); break;
      case Touch::Phase::Ended: recognizer->touchesEnded(touch); break;
      case Touch::Phase::Cancelled: recognizer->touchesCancelled(touch); break;
    }
  }
  // A claim lasts until the next Began: a drag recognised at its second move returns false, false,
  // true, then true for the end as well.
  const bool claimed = claimed_;
  if (ending) {
    touchSet_.clear();
    cleanUp();
  }
  return claimed;
}

void GestureArena::track(GestureRecognizer* recognizer) {
  if (!isTracked(recognizer)) {
    tracked_.emplace_back(recognizer);
  }
}

bool GestureArena::isTracked(const GestureRecognizer* recognizer) const {
  return std::any_of(tracked_.begin(), tracked_.end(), [&](const auto& r) { return r == recognizer; });
}

bool GestureArena::hasRecognized(const GestureRecognizer* recognizer) const {
  return recognizer && isTracked(recognizer) && isActive(recognizer->state());
}

// A recogniser that is gone or takes no part counts as failed, so it holds nobody up. A tracked
// one still in Possible has neither failed nor recognised, which is what makes others wait.
bool GestureArena::hasFailed(const GestureRecognizer* recognizer) const {
  return !recognizer || !isTracked(recognizer) || recognizer->state() == State::Failed ||
         recognizer->state() == State::Cancelled;
}

void GestureArena::requestState(GestureRecognizer& recognizer, State state) {
  if (isActive(recognizer.state())) {
    recognizer.deliver(state);  // already in effect: Changed, Ended or Cancelled go straight through
    cleanUp();
    return;
  }
  if (recognizer.delegate() && !recognizer.delegate()->gestureRecognizerShouldBegin(recognizer)) {
    recognizer.deliver(State::Failed);
    didFail(recognizer);
    return;
  }
  // One required recogniser that has recognised decides against this one, even if others are still
  // open; so this test comes before the one for waiting.
  const auto& required = recognizer.requiredToFail();
  if (std::any_of(required.begin(), required.end(), [&](const auto& r) { return hasRecognized(r); })) {
    recognizer.deliver(State::Failed);
    didFail(recognizer);
    return;
  }
  if (!std::all_of(required.begin(), required.end(), [&](const auto& r) { return hasFailed(r); })) {
    // resolvePending looks only through tracked_, so a deferred recogniser must be listed there to
    // be woken.
    track(&recognizer);
    recognizer.defer(state);
    return;
  }
  fire(recognizer, state);
}

void GestureArena::fire(GestureRecognizer& recognizer, State state) {
  // Rivals are settled before the winner's actions run, so none of them can be fired from the
  // pending list afterwards.
  failCompetitors(recognizer);
  if (touching_ && recognizer.cancelsTouchesInView()) {
    claimed_ = true;
    TouchDispatcher::shared().cancelTouchInView();
  }
  // Without this, resolvePending would find the winner still waiting and fire it again, and
  // cleanUp would never get past it.
  recognizer.clearPending();
  recognizer.deliver(state);
  resolvePending();
  cleanUp();
}

void GestureArena::failCompetitors(GestureRecognizer& winner) {
  const auto others = tracked_;
  for (const auto& other : others) {
    if (!other || other == &winner || isFinal(other->state()) || simultaneous(winner, *other)) {
      continue;
    }
    other->clearPending();
    // A rival already under way gets Cancelled, which runs its actions; one that has not begun
    // gets Failed, which runs none. deliver sets the state without calling didFail, so this does
    // not recurse.
    other->deliver(isActive(other->state()) ? State::Cancelled : State::Failed);
  }
}

void GestureArena::didFail(GestureRecognizer&) {
  resolvePending();
  cleanUp();
}

// Repeats because one failure can release another. Say B requires A, C requires B, A has
// recognised and C is listed first: the first pass leaves C waiting and fails B, the second finds
// B failed and fires C. It terminates, as each repeat has cleared one pending state.
void GestureArena::resolvePending() {
  bool changed = true;
  while (changed) {
    changed = false;
    const auto waiting = tracked_;
    for (const auto& recognizer : waiting) {
      if (!recognizer || !recognizer->isPendingRecognition()) {
        continue;
      }
      const auto& required = recognizer->requiredToFail();
      if (std::any_of(required.begin(), required.end(), [&](const auto& r) { return hasRecognized(r); })) {
        recognizer->clearPending();
        recognizer->deliver(State::Failed);
        changed = true;
      } else if (std::all_of(required.begin(), required.end(), [&](const auto& r) { return hasFailed(r); })) {
        const State state = recognizer->pendingState();
        fire(*recognizer, state);
        return;  // fire resolved the rest
      }
    }
  }
}

void GestureArena::cleanUp() {
  if (touching_) {
    return;  // recognisers reset once the touch is over
  }
  // Recognisers still waiting for a required one keep the finished ones they depend on around.
  const bool anyPending =
      std::any_of(tracked_.begin(), tracked_.end(), [](const auto& r) { return r && r->isPendingRecognition(); });
  if (anyPending) {
    return;
  }
  const auto all = tracked_;
  // Removal comes before reset, which returns the state to Possible, where isFinal no longer
  // matches. Recognisers still in Possible stay tracked, so those requiring them go on waiting.
  std::erase_if(tracked_, [](const auto& r) { return !r || isFinal(r->state()); });
  for (const auto& recognizer : all) {
    if (recognizer && isFinal(recognizer->state())) {
      recognizer->reset();
    }
  }
}

void GestureArena::forget(GestureRecognizer* recognizer) {
  // Called from the recogniser's destructor, before QObject clears the QPointers, hence the
  // comparison by address.
  std::erase_if(tracked_, [&](const auto& r) { return !r || r == recognizer; });
  std::erase_if(touchSet_, [&](const auto& r) { return !r || r == recognizer; });
}

}  // namespace ui
