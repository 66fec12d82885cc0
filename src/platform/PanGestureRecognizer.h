#pragma once
#include <deque>
#include <utility>

#include "platform/GestureRecognizer.h"

namespace ui {

// Begins once the touch has moved a few points; reports every move (Changed) and the release (Ended), with the
// translation since the touch went down and the recent velocity in points per second.
class PanGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;

  static constexpr double kStartDistance = 10;
  static constexpr double kVelocityWindow = 0.1;  // seconds of recent movement the velocity is measured over

  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  Point velocityInView(const View* view) const;

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;
  void reset() override;

 private:
  void sample(const Touch& touch);
  bool isActive() const { return state() == State::Began || state() == State::Changed; }

  Point origin_;  // window point the translation is measured from
  Point current_;
  std::deque<std::pair<double, Point>> samples_;
};

}  // namespace ui
