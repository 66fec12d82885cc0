#include "platform/TouchDispatcher.h"

#include <cmath>
#include <utility>

#include "platform/AnimationClock.h"
#include "platform/View.h"

namespace ui {

namespace {
std::function<double()> animationClock() {
  return [] { return AnimationClock::shared().now(); };
}
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
  static TouchDispatcher dispatcher;
  return dispatcher;
}

TouchDispatcher::TouchDispatcher() : clock_(animationClock()) {}

void TouchDispatcher::setClock(std::function<double()> clock) { clock_ = clock ? std::move(clock) : animationClock(); }

Point Touch::locationInView(const View* v) const {
  return v ? v->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* v) const {
  return v ? v->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

void TouchDispatcher::begin(View& root, Point windowPoint) {
  if (tracking_) cancel();
  const bool repeat = lastEndTime_ >= 0 && follows(lastEndTime_, lastEndPoint_, now(), windowPoint);
  touch_ = Touch{};
  touch_.root = &root;
  touch_.view = dropsTouchAt(windowPoint) ? nullptr : root.hitTest(root.convertPointFrom(windowPoint, nullptr));
  touch_.tapCount = repeat ? lastTapCount_ + 1 : 1;
  touch_.previousWindowLocation = windowPoint;
  tracking_ = true;
  viewCancelled_ = false;
  deliver(Touch::Phase::Began, windowPoint);
}

bool TouchDispatcher::follows(double endTime, Point endPoint, double time, Point point) {
  // A clock started again since is no later tap.
  return time >= endTime && time - endTime <= kMultiTapInterval &&
         std::hypot(point.x - endPoint.x, point.y - endPoint.y) <= kMultiTapDistance;
}

void TouchDispatcher::dropNextTap(const View& input) {
  if (touch_.phase != Touch::Phase::Ended) return;
  dropping_ = touch_;
  emptiedInput_ = &input;
}

bool TouchDispatcher::dropsTouchAt(Point windowPoint) {
  const auto dropping = std::exchange(dropping_, std::nullopt);
  const bool nothingNew = !emptiedInput_ || emptiedInput_->displayedText().empty();
  emptiedInput_.clear();
  return dropping && follows(dropping->timestamp, dropping->windowLocation, now(), windowPoint) && nothingNew;
}

void TouchDispatcher::move(Point windowPoint) {
  if (tracking_) deliver(Touch::Phase::Moved, windowPoint);
}

void TouchDispatcher::end(Point windowPoint) {
  if (!tracking_) return;
  lastEndTime_ = now();
  lastEndPoint_ = windowPoint;
  lastTapCount_ = touch_.tapCount;
  deliver(Touch::Phase::Ended, windowPoint);
}

void TouchDispatcher::cancel() {
  if (!tracking_) return;
  lastEndTime_ = -1;
  deliver(Touch::Phase::Cancelled, touch_.windowLocation);
}

void TouchDispatcher::cancelTouchInView() {
  if (!tracking_ || viewCancelled_) return;
  viewCancelled_ = true;
  Touch cancelled = touch_;
  cancelled.phase = Touch::Phase::Cancelled;
  if (View* v = cancelled.view) v->touchesCancelled(cancelled);
}

void TouchDispatcher::deliver(Touch::Phase phase, Point windowPoint) {
  touch_.previousWindowLocation = phase == Touch::Phase::Began ? windowPoint : touch_.windowLocation;
  touch_.windowLocation = windowPoint;
  touch_.phase = phase;
  touch_.timestamp = now();
  if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) tracking_ = false;
  const Touch touch = touch_;  // the filter or the view may start another touch
  if (filter_ && filter_->filterTouch(touch)) return;
  View* v = touch.view;
  if (!v || viewCancelled_) return;
  switch (phase) {
    case Touch::Phase::Began: v->touchesBegan(touch); break;
    case Touch::Phase::Moved: v->touchesMoved(touch); break;
    case Touch::Phase::Ended: v->touchesEnded(touch); break;
    case Touch::Phase::Cancelled: v->touchesCancelled(touch); break;
  }
}

}  // namespace ui
