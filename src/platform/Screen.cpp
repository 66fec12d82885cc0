/*
 * Keeps one screen object for the whole program, built on first use, which tests can resize and
 * restore.
 */
#include "platform/Screen.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::setBoundsForTesting(Rect bounds, double scale) {
  bounds_ = bounds;
  scale_ = scale;
}

void Screen::resetForTesting() {
  setBoundsForTesting(kDefaultBounds, 2);
  orientation_ = InterfaceOrientation::Portrait;
  statusBarHidden_ = false;
}

}  // namespace ui
