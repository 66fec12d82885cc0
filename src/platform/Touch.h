#pragma once
#include <QPointer>

#include "platform/Geometry.h"

namespace ui {

class View;

// One finger (the mouse, or a test) on the screen. Locations are in the root view's coordinates.
struct Touch {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  Point windowLocation;
  Point previousWindowLocation;
  QPointer<View> view;   // the view the touch began on (hit test result)
  QPointer<View> root;   // the root of the view tree it happened in
  int tapCount = 1;
  // Seconds on TouchDispatcher's clock: when the finger did it, however late it was taken up, or when it was taken
  // up if its stamp could not be read.
  double timestamp = 0;

  Point locationInView(const View* v) const;
  Point previousLocationInView(const View* v) const;
};

// Sees every touch before the hit view does; gesture recognisers plug in here.
class TouchFilter {
 public:
  virtual ~TouchFilter() = default;
  // True keeps the touch from the view (the recogniser took it over).
  virtual bool filterTouch(const Touch& touch) = 0;
};

}  // namespace ui
