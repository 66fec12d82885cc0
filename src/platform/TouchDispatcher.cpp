/*
 * Follows one touch at a time from press to release and passes each phase first to the filter,
 * then to the view hit at the press. begin() settles the whole touch: its tap count, whether a
 * slide holds it back and whether it is the unwanted second tap after a send; move(), end() and
 * cancel() then act only while tracking. Times come from two clocks, the loop's own in seconds and
 * the window system's stamps in milliseconds, and a Moment keeps both so that late presses can
 * still be compared.
 */
#include "platform/TouchDispatcher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/AnimationClock.h"
#include "platform/View.h"

namespace ui {

namespace {
std::function<double()> animationClock() {
  return [] { return AnimationClock::shared().now(); };
}

std::function<std::optional<std::uint64_t>()> monotonicClock() {
  return []() -> std::optional<std::uint64_t> {
    // Time moved by hand has no place on the window system's clock.
    if (!AnimationClock::shared().isRealTime()) return std::nullopt;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  };
}
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
  static TouchDispatcher dispatcher;
  return dispatcher;
}

TouchDispatcher::TouchDispatcher() : clock_(animationClock()), stampClock_(monotonicClock()) {}

void TouchDispatcher::setClock(std::function<double()> clock) { clock_ = clock ? std::move(clock) : animationClock(); }

void TouchDispatcher::setStampClock(std::function<std::optional<std::uint64_t>()> clock) {
  stampClock_ = clock ? std::move(clock) : monotonicClock();
}

Point Touch::locationInView(const View* v) const {
  return v ? v->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* v) const {
  return v ? v->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

// Subtracts modulo 2^32, so a wrapped clock still gives the true distance: now 5 and stamp
// 4294967290 make 11 ms.
std::optional<std::uint32_t> TouchDispatcher::msSince(std::uint64_t stamp) const {
  const auto now = stampClock_();
  if (!now || stamp == 0) return std::nullopt;  // 0: the window system's "no time"
  // Its clock is 32 bits of milliseconds: a difference past half their range is a stamp ahead.
  const std::uint32_t since = static_cast<std::uint32_t>(*now) - static_cast<std::uint32_t>(stamp);
  if (since > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  return since;
}

// A stamp 250 ms old gives 0.25; one 1500 ms old gives none, and begin() and end() then count the
// touch as made now.
std::optional<double> TouchDispatcher::ageOf(std::uint64_t stamp) const {
  const auto since = msSince(stamp);
  if (!since || *since > kLongestTouchAge * 1000) return std::nullopt;
  return *since / 1000.0;
}

std::optional<std::uint32_t> TouchDispatcher::stampOf(std::uint64_t stamp) const {
  if (!msSince(stamp)) return std::nullopt;
  return static_cast<std::uint32_t>(stamp);
}

// Without an age, made stays empty, yet the stamp is kept, as since() can still compare it with
// another stamp.
TouchDispatcher::Moment TouchDispatcher::momentOf(std::optional<double> age, std::optional<std::uint32_t> stamp) const {
  Moment moment{now(), std::nullopt, stamp};
  if (age) moment.made = moment.takenUp - *age;
  return moment;
}

// Tries stamps, then made times, then the loop's times, using a pair only if both moments have it.
// Stamps 1000 and 1450 give 0.45.
double TouchDispatcher::Moment::since(const Moment& earlier) const {
  // Both stamps come from the window system's one clock, so their difference holds however late the loop took
  // either up. A stamp too old to be read as an age says nothing set against the loop's time, though.
  if (stamp && earlier.stamp) return static_cast<std::int32_t>(*stamp - *earlier.stamp) / 1000.0;
  if (made && earlier.made) return *made - *earlier.made;
  return takenUp - earlier.takenUp;
}

void TouchDispatcher::begin(View& root, Point windowPoint, std::optional<double> age,
                            std::optional<std::uint32_t> stamp) {
  // Comes before the tap count: cancel() resets lastEndTime_, so a press that interrupts a touch
  // counts as a first tap.
  if (tracking_) cancel();
  const bool repeat = lastEndTime_ >= 0 && follows(lastEndTime_, lastEndPoint_, now(), windowPoint);
  touch_ = Touch{};
  touch_.root = &root;
  // Asked at each press, held or not, because asking also uses up the pending drop.
  const bool dropped = dropsTouchAt(windowPoint, momentOf(age, stamp));
  // Judged by when the finger went down, so a press taken up after a slide is still held if it was
  // made during it.
  held_ = holdsTouchesMadeAt(now() - age.value_or(0));
  // A touch without a view still goes through tracking, so its moves and release are not taken for
  // another touch's.
  touch_.view = dropped || held_ ? nullptr : root.hitTest(root.convertPointFrom(windowPoint, nullptr));
  touch_.tapCount = repeat ? lastTapCount_ + 1 : 1;
  touch_.previousWindowLocation = windowPoint;
  tracking_ = true;
  viewCancelled_ = false;
  deliver(Touch::Phase::Began, windowPoint, age.value_or(0));
}

// Both limits are inclusive. With the default interval, a press 0.3 s after the release and 12
// points away follows it; one 0.4 s after does not.
bool TouchDispatcher::follows(double endTime, Point endPoint, double time, Point point, double interval) {
  // A clock started again since is no later tap.
  return time >= endTime && time - endTime <= interval &&
         std::hypot(point.x - endPoint.x, point.y - endPoint.y) <= kMultiTapDistance;
}

void TouchDispatcher::dropNextTap(const View& input) {
  // Takes effect from a touchesEnded handler on, as deliver() sets the phase before calling it.
  if (touch_.phase != Touch::Phase::Ended) return;
  dropping_ = Release{touch_.windowLocation, released_};
  emptiedInput_ = &input;
}

bool TouchDispatcher::dropsTouchAt(Point windowPoint, const Moment& press) {
  const auto dropping = std::exchange(dropping_, std::nullopt);
  // An input that is gone counts as empty. If it holds text again, the tap goes through.
  const bool nothingNew = !emptiedInput_ || emptiedInput_->displayedText().empty();
  emptiedInput_.clear();
  if (!dropping || !nothingNew) return false;
  // Both taps' own times: a loop still drawing what the send started takes either up late.
  return follows(0, dropping->windowLocation, press.since(dropping->at), windowPoint, kDroppedTapInterval);
}

// The returned function owns the hold and holds_ has only a weak pointer, so dropping the function
// uncalled ends the hold too.
std::function<void(bool)> TouchDispatcher::holdNewTouchesUntil(const View& sliding,
                                                               std::function<void(bool)> completion) {
  releaseNewTouches(sliding);  // its last slide was cut short by this one
  // ageOf() gives no age above kLongestTouchAge, so a press dated by it cannot fall in these
  // slides any more.
  std::erase_if(slid_, [this](const Slide& slide) { return slide.until < now() - kLongestTouchAge; });
  auto hold = std::make_shared<Hold>(Hold{&sliding, now()});
  holds_.push_back(hold);
  return [this, hold, completion = std::move(completion)](bool finished) {
    // Ended first, so the completion already runs with new touches let in.
    endHold(*hold);
    if (completion) completion(finished);
  };
}

// A cleared view marks the hold as ended, so a second call, after an early release, records no
// second slide.
void TouchDispatcher::endHold(Hold& hold) {
  if (hold.sliding) slid_.push_back({hold.from, now()});
  hold.sliding.clear();
}

void TouchDispatcher::releaseNewTouches(const View& sliding) {
  std::erase_if(holds_, [&](const std::weak_ptr<Hold>& weak) {
    const auto hold = weak.lock();
    if (hold && hold->sliding == &sliding) endHold(*hold);
    return !hold || !hold->sliding;
  });
}

// For a slide from 10.0 to 10.3, a press made at 10.2 and taken up at 10.5 is held; one made at
// 10.3 is not.
bool TouchDispatcher::holdsTouchesMadeAt(double time) const {
  const bool sliding = std::any_of(holds_.begin(), holds_.end(), [time](const std::weak_ptr<Hold>& weak) {
    const auto hold = weak.lock();
    return hold && hold->sliding && hold->sliding->isVisible() && hold->from <= time;
  });
  // A slide that has ended holds only a touch taken up late.
  return sliding || (time < now() && std::any_of(slid_.begin(), slid_.end(), [time](const Slide& slide) {
                       return slide.from <= time && time < slide.until;
                     }));
}

void TouchDispatcher::move(Point windowPoint) {
  if (tracking_) deliver(Touch::Phase::Moved, windowPoint);
}

void TouchDispatcher::end(Point windowPoint, std::optional<double> age, std::optional<std::uint32_t> stamp) {
  if (!tracking_) return;
  lastEndTime_ = held_ ? -1 : now();  // a touch that reached nothing is no first tap
  lastEndPoint_ = windowPoint;
  lastTapCount_ = touch_.tapCount;
  // Set before deliver(), since the view's touchesEnded may call dropNextTap(), which copies it.
  released_ = momentOf(age, stamp);
  deliver(Touch::Phase::Ended, windowPoint, age.value_or(0));
}

void TouchDispatcher::cancel() {
  if (!tracking_) return;
  lastEndTime_ = -1;
  deliver(Touch::Phase::Cancelled, touch_.windowLocation);
}

// Only the view is told. Tracking goes on, and the filter keeps receiving the later phases.
void TouchDispatcher::cancelTouchInView() {
  if (!tracking_ || viewCancelled_) return;
  viewCancelled_ = true;
  Touch cancelled = touch_;
  cancelled.phase = Touch::Phase::Cancelled;
  if (View* v = cancelled.view) v->touchesCancelled(cancelled);
}

void TouchDispatcher::deliver(Touch::Phase phase, Point windowPoint, double age) {
  touch_.previousWindowLocation = phase == Touch::Phase::Began ? windowPoint : touch_.windowLocation;
  touch_.windowLocation = windowPoint;
  touch_.phase = phase;
  touch_.timestamp = now() - age;
  // Cleared before any handler runs, so a touch begun from inside one does not cancel this
  // finished one.
  if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) tracking_ = false;
  const Touch touch = touch_;  // the filter or the view may start another touch
  // A held touch skips the filter as well; a dropped one is still shown to it and merely has no
  // view.
  if (held_ || (filter_ && filter_->filterTouch(touch))) return;
  View* v = touch.view;
  // Read after the filter, which may have called cancelTouchInView() during this very delivery.
  if (!v || viewCancelled_) return;
  switch (phase) {
    case Touch::Phase::Began: v->touchesBegan(touch); break;
    case Touch::Phase::Moved: v->touchesMoved(touch); break;
    case Touch::Phase::Ended: v->touchesEnded(touch); break;
    case Touch::Phase::Cancelled: v->touchesCancelled(touch); break;
  }
}

}  // namespace ui
