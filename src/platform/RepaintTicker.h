#pragma once
#include <QObject>
#include <functional>

#include "platform/AnimationClock.h"

namespace ui {

class View;

// Repaints a view whenever its drawing changes with time (a GIF frame, a spinner step), but only while it is on
// screen: each repaint is one event on the animation clock, so it never keeps animations "running", and
// headless renders simply read the clock.
class RepaintTicker : public QObject {
 public:
  // nextChange(now) answers the seconds until the drawing changes again, or a value <= 0 for never.
  RepaintTicker(View* view, std::function<double(double now)> nextChange);
  ~RepaintTicker() override;
  void start();
  void stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  View* view_;
  std::function<double(double)> nextChange_;
  bool running_ = false;
  AnimationClock::Id event_ = 0;
};

}  // namespace ui
