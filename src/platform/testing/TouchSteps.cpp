/*
 * Sends one simulated touch or pinch through the shared dispatchers in separate steps, so a test
 * can look at the tree in between. The dispatcher keeps the touch, so moveTouch and release need
 * no view and do nothing unless a press is being tracked.
 */
#include "platform/testing/TouchSteps.h"

#include <algorithm>

#include "platform/PinchGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/Testing.h"

namespace ui::testing {

namespace {
Point middleOf(View* view) { return view->convertPoint(view->boundsCenter(), nullptr); }
}  // namespace

View* press(View* view) {
  pumpEvents();
  auto& touches = TouchDispatcher::shared();
  touches.begin(*view->rootView(), middleOf(view));
  pumpEvents();
  return touches.currentTouch().view;
}

void moveTouch(Point windowPoint) {
  auto& touches = TouchDispatcher::shared();
  if (!touches.isTracking()) return;
  touches.move(windowPoint);
  pumpEvents();
}

void release() {
  auto& touches = TouchDispatcher::shared();
  if (!touches.isTracking()) return;
  touches.end(touches.currentTouch().windowLocation);
  pumpEvents();
}

void pinch(View* view, double scale, int steps) {
  pumpEvents();
  auto& pinches = PinchDispatcher::shared();
  pinches.begin(*view->rootView(), middleOf(view));
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    advanceTime(1.0 / 60);
    // The scale counts from the start, not from the last step: 2 in five steps sends 1.2, 1.4,
    // 1.6, 1.8, 2.
    pinches.change(1 + (scale - 1) * i / steps);
  }
  pinches.end();
  pumpEvents();
}

}  // namespace ui::testing
