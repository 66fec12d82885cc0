/*
 * Declares a recognizer that a timer, not a touch event, sets off. Its settings can be changed at
 * any moment, but they are read at different times.
 */
#pragma once
#include <memory>

#include "platform/GestureRecognizer.h"
#include "platform/Timer.h"

namespace ui {

// Begins when a touch stays down long enough without moving far; then reports moves and the release.
class LongPressGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;

  double minimumPressDuration() const { return minimumDuration_; }
  // Read when a touch begins, so a change leaves a running wait as it is.
  void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  // Read at each move, so a change also counts for the touch in progress.
  void setAllowableMovement(double points) { allowableMovement_ = points; }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;
  void reset() override;

 private:
  void stopWaiting();
  bool isActive() const { return state() == State::Began || state() == State::Changed; }

  double minimumDuration_ = 0.5;
  double allowableMovement_ = 10;
  // In window coordinates, so a view sliding under a still finger does not count as movement.
  Point down_;
  std::shared_ptr<Timer> pressTimer_;
};

}  // namespace ui
