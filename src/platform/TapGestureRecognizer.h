/*
 * Holds the state of a multi-tap recogniser: the count so far, the point of the first press and a
 * shared timer for the next tap, beside the overridden touch handlers and reset.
 */
#pragma once
#include <algorithm>
#include <memory>

#include "platform/GestureRecognizer.h"
#include "platform/Timer.h"

namespace ui {

// Recognises n taps in a row, each soon after the last and near the first.
class TapGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;
  ~TapGestureRecognizer() override;

  static constexpr double kMaximumTapInterval = 0.35;
  static constexpr double kAllowableMovement = 20;

  int numberOfTapsRequired() const { return tapsRequired_; }
  // Zero or a negative count becomes 1, so at least one tap is required.
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;
  void reset() override;

 private:
  void stopWaiting();

  int tapsRequired_ = 1;
  int taps_ = 0;
  Point firstDown_;
  std::shared_ptr<Timer> nextTapDeadline_;
};

}  // namespace ui
