/*
 * Turns the touches on a view into control events and sends them to the registered actions. A
 * touch that begins while the control is enabled sets tracking_, and the later touch methods act
 * only under that flag, otherwise handing the touch to View. The state setters call stateDidChange
 * only on a real change.
 */
#include "platform/Control.h"

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const QObject* target, Action action, unsigned events) {
  // The weak flag records whether a target was given: a null pointer then means "gone" for such an
  // entry, but "always run" for one added without a target.
  if (action && events) targets_.push_back({target, target != nullptr, std::move(action), events});
}

void Control::removeTarget(const QObject* target) {
  if (!target) {
    targets_.clear();
    return;
  }
  std::erase_if(targets_, [target](const Target& t) { return t.target == target; });
}

// The events are a mask, and an action runs if it shares any bit. Working on a copy, an action
// removed during the send still gets its turn, and one added waits for the next send.
void Control::sendActionsForControlEvents(unsigned events) {
  const auto targets = targets_;  // an action may add or remove targets
  // An action may destroy this control, so the loop checks before each entry and stops once it is
  // gone.
  QPointer<Control> alive(this);
  for (const auto& t : targets) {
    if (!alive) return;
    if ((t.events & events) == 0 || (t.weak && !t.target)) continue;
    t.action(*this);
  }
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

unsigned Control::state() const {
  unsigned s = StateNormal;
  if (highlighted_) s |= StateHighlighted;
  if (!enabled_) s |= StateDisabled;
  if (selected_) s |= StateSelected;
  return s;
}

bool Control::isTouchInside(const Touch& touch) const {
  // Negative insets grow the bounds: a control 60 wide takes x from -70 up to, but not including,
  // 130.
  return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touch& touch) {
  if (!enabled_) return View::touchesBegan(touch);  // a disabled control passes touches on
  tracking_ = true;
  setHighlighted(true);
  sendActionsForControlEvents(TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
  if (!tracking_) return View::touchesMoved(touch);
  const bool inside = isTouchInside(touch);
  setHighlighted(inside);
  sendActionsForControlEvents(inside ? TouchDragInside : TouchDragOutside);
}

void Control::touchesEnded(const Touch& touch) {
  if (!tracking_) return View::touchesEnded(touch);
  // Tracking and highlight are reset before the send, so an action sees the control at rest and
  // nothing here touches it afterwards.
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(isTouchInside(touch) ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const Touch& touch) {
  if (!tracking_) return View::touchesCancelled(touch);
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(TouchCancel);
}

}  // namespace ui
