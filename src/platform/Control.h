#pragma once
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/View.h"

namespace ui {

enum ControlEvent : unsigned {
  TouchDown = 1 << 0,
  TouchDragInside = 1 << 2,
  TouchDragOutside = 1 << 3,
  TouchUpInside = 1 << 6,
  TouchUpOutside = 1 << 7,
  TouchCancel = 1 << 8,
  ValueChanged = 1 << 12,
  EditingDidBegin = 1 << 16,
  EditingChanged = 1 << 17,
  EditingDidEnd = 1 << 18,
  EditingDidEndOnExit = 1 << 19,
};

enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1 << 0, StateDisabled = 1 << 1, StateSelected = 1 << 2 };

// A view that tracks a touch (highlighted while the finger is on it) and sends actions to its targets.
// Targets are held weakly: an action whose target has gone is skipped.
class Control : public View {
  Q_OBJECT

 public:
  using Action = std::function<void(Control& sender)>;

  explicit Control(const Rect& frame = {});

  void addTarget(const QObject* target, Action action, unsigned events);
  void addAction(Action action, unsigned events) { addTarget(nullptr, std::move(action), events); }
  void removeTarget(const QObject* target);  // nullptr removes every action
  virtual void sendActionsForControlEvents(unsigned events);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  // The screen's back button: the back key presses it when a tap at its middle would reach it.
  bool isBackButton() const { return backButton_; }
  void setBackButton(bool back) { backButton_ = back; }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

  // How far outside its bounds a touch may move and still count as inside.
  static constexpr double kTrackingSlop = 70;

 protected:
  virtual void stateDidChange() { update(); }

 private:
  struct Target {
    QPointer<const QObject> target;
    bool weak;
    Action action;
    unsigned events;
  };
  bool isTouchInside(const Touch& touch) const;

  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool backButton_ = false;
};

}  // namespace ui
