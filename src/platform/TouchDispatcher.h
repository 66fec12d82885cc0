#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "platform/Touch.h"

namespace ui {

// Turns presses, moves and releases (from the mouse or from tests) into touches: hit-tests the root view,
// shows each touch to the filter (gesture recognisers), then delivers it to the view it began on.
class TouchDispatcher {
 public:
  static TouchDispatcher& shared();

  // `age`: seconds since the finger went down or lifted, when the loop takes the press or the release up late;
  // none when the window system's stamp could not be read. `stamp`: that stamp, whatever its age (stampOf).
  void begin(View& root, Point windowPoint, std::optional<double> age = 0,
             std::optional<std::uint32_t> stamp = std::nullopt);
  void move(Point windowPoint);
  void end(Point windowPoint, std::optional<double> age = 0, std::optional<std::uint32_t> stamp = std::nullopt);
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
  // A member's slow double tap on a send, longer than a double tap the recognisers count. From the first tap's release
  // to the second's press as the window system stamps them, taps 400 and 450 ms apart came up to 0.58 s apart on a
  // loaded machine.
  static constexpr double kDroppedTapInterval = 0.75;
  // The touch ending now sent what `input` held: the second tap of its double tap goes to no view while the input
  // is still empty, as it would reach what shows in the sending button's place once the send emptied the input.
  void dropNextTap(const View& input);
  // `completion`, with touches that begin before it runs (or is dropped, its animation gone) reaching no view and
  // no recogniser: while a screen slides in or out, a tap would land on whatever its moving frame shows there.
  // Touches already going on go on. The hold ends early once `sliding` is gone or off screen, or when a later
  // slide of it, or a change without one, releases it.
  std::function<void(bool)> holdNewTouchesUntil(const View& sliding, std::function<void(bool)> completion);
  void releaseNewTouches(const View& sliding);
  bool holdsNewTouches() const { return holdsTouchesMadeAt(now()); }

  // Longest a touch may wait to be taken up and still count from when it was made.
  static constexpr double kLongestTouchAge = 1;
  // Seconds since the window system stamped a press or a release (in milliseconds of the monotonic clock, as the
  // phone stamps touches); none for a stamp from elsewhere or past the longest age, or while the clock is moved by
  // hand.
  std::optional<double> ageOf(std::uint64_t stamp) const;
  // The stamp itself, however old: two of them tell how far apart their touches were made. None for no stamp,
  // one from a clock ahead, or while the clock is moved by hand.
  std::optional<std::uint32_t> stampOf(std::uint64_t stamp) const;
  // Milliseconds of the clock the window system stamps with; none while the animation clock is moved by hand. An
  // empty function restores the monotonic clock.
  void setStampClock(std::function<std::optional<std::uint64_t>()> clock);

 private:
  struct Hold {
    QPointer<const View> sliding;
    double from = 0;
  };
  struct Slide {
    double from;
    double until;
  };
  // A press or a release: when the loop took it up, when the finger made it if the stamp was read, and the
  // window system's stamp whatever its age.
  struct Moment {
    double takenUp = 0;
    std::optional<double> made;
    std::optional<std::uint32_t> stamp;
    // Seconds from `earlier` to this, by the best measure both have.
    double since(const Moment& earlier) const;
  };
  struct Release {
    Point windowLocation;
    Moment at;
  };

  TouchDispatcher();
  static bool follows(double endTime, Point endPoint, double time, Point point,
                      double interval = kMultiTapInterval);
  bool holdsTouchesMadeAt(double time) const;
  void endHold(Hold& hold);
  Moment momentOf(std::optional<double> age, std::optional<std::uint32_t> stamp) const;
  // Milliseconds since the stamp; none as for stampOf.
  std::optional<std::uint32_t> msSince(std::uint64_t stamp) const;
  // Whether a touch made then at this point is the second tap after a dropping one; forgets that one.
  bool dropsTouchAt(Point windowPoint, const Moment& press);
  void deliver(Touch::Phase phase, Point windowPoint, double age = 0);

  Touch touch_;
  bool tracking_ = false;
  bool viewCancelled_ = false;
  double lastEndTime_ = -1;
  Point lastEndPoint_;
  int lastTapCount_ = 0;
  bool held_ = false;  // the current touch began under a hold
  std::vector<std::weak_ptr<Hold>> holds_;
  std::vector<Slide> slid_;  // recent ones: a touch made during a slide may be taken up after it
  Moment released_;          // the last touch's
  std::optional<Release> dropping_;
  QPointer<const View> emptiedInput_;
  TouchFilter* filter_ = nullptr;
  std::function<double()> clock_;
  std::function<std::optional<std::uint64_t>()> stampClock_;
};

}  // namespace ui
