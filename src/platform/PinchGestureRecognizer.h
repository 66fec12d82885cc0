#pragma once
#include "platform/GestureRecognizer.h"

namespace ui {

// Two fingers (or a trackpad's zoom) on its view: Began, Changed with the scale since the start, Ended. The
// pinch comes from PinchDispatcher, not from the one-finger touch feed.
class PinchGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;

  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }
  // The fingers' middle, in the window.
  Point centre() const { return centre_; }

  void touchesBegan(const Touch& touch) override;
  void pinchBegan(Point centre);
  void pinchChanged(double scale);
  void pinchEnded();

 private:
  double scale_ = 1;
  Point centre_;
};

// Delivers pinches to the nearest view, from the one under the fingers upwards, that has a pinch recogniser:
// the view tree's touch and zoom events come through here, and so do tests.
class PinchDispatcher {
 public:
  static PinchDispatcher& shared();
  void begin(View& root, Point centre);
  // The scale since the pinch began.
  void change(double scale);
  void end();
  bool isPinching() const { return target_ != nullptr; }

 private:
  QPointer<PinchGestureRecognizer> target_;
};

}  // namespace ui
