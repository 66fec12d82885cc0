#pragma once
#include <functional>
#include <optional>

#include <QPointer>

#include "platform/Touch.h"

namespace ui {

// Turns presses, moves and releases (from the mouse or from tests) into touches: hit-tests the root view,
// shows each touch to the filter (gesture recognisers), then delivers it to the view it began on.
class TouchDispatcher {
 public:
  static TouchDispatcher& shared();

  void begin(View& root, Point windowPoint);
  void move(Point windowPoint);
  void end(Point windowPoint);
  void cancel();
  // The view stops receiving the current touch and is told touchesCancelled (a recogniser took it over).
  void cancelTouchInView();
  bool isTracking() const { return tracking_; }
  const Touch& currentTouch() const { return touch_; }

  void setFilter(TouchFilter* filter) { filter_ = filter; }
  TouchFilter* filter() const { return filter_; }
  // Seconds; the animation clock's unless replaced. An empty function restores the animation clock.
  void setClock(std::function<double()> clock);
  double now() const { return clock_(); }

  static constexpr double kMultiTapInterval = 0.35;
  static constexpr double kMultiTapDistance = 20;
  // The touch ending now sent what `input` held: the second tap of its double tap goes to no view while the input
  // is still empty, as it would reach what shows in the sending button's place once the send emptied the input.
  void dropNextTap(const View& input);

 private:
  TouchDispatcher();
  static bool follows(double endTime, Point endPoint, double time, Point point);
  // Whether a touch beginning now at this point is the second tap after a dropping one; forgets that one.
  bool dropsTouchAt(Point windowPoint);
  void deliver(Touch::Phase phase, Point windowPoint);

  Touch touch_;
  bool tracking_ = false;
  bool viewCancelled_ = false;
  double lastEndTime_ = -1;
  Point lastEndPoint_;
  int lastTapCount_ = 0;
  std::optional<Touch> dropping_;
  QPointer<const View> emptiedInput_;
  TouchFilter* filter_ = nullptr;
  std::function<double()> clock_;
};

}  // namespace ui
