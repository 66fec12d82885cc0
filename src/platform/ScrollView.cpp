/*
 * Turns drags, wheel turns and calls from code into content offsets and zoom scales. The sources
 * meet in applyOffset, which moves the bounds origin, then tells the subclass and the delegate.
 * The end of a drag picks a target, which the delegate may change, and a frame handler on the
 * shared clock carries the offset there. motion_ says which kind of motion runs; a new drag or an
 * offset set from code stops it first. Zooming has its own frame handler and sets the scale before
 * the offset, because the scale changes the content size that limits the offset.
 */
#include "platform/ScrollView.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Animation.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/PinchGestureRecognizer.h"

namespace ui {

namespace {
constexpr double kRestDistance = 0.5;  // closer than this to its target, a motion stops
constexpr double kRubberBand = 0.5;    // a drag past an edge moves the content half as far
constexpr double kWheelIdle = 0.15;    // seconds without wheel events that end a wheel "drag"

// Both axes must be this close, so a motion goes on while either one still has some way to go.
bool near(Point a, Point b) { return std::abs(a.x - b.x) < kRestDistance && std::abs(a.y - b.y) < kRestDistance; }
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  setClipsToBounds(true);
  pan_ = new PanGestureRecognizer(this, [this](GestureRecognizer&) { handlePan(); });
  pan_->setDelegate(this);
  // A pinch zooms about the middle of what shows, from the scale it started at.
  auto startZoom = std::make_shared<double>(1);
  new PinchGestureRecognizer(this, [this, startZoom](GestureRecognizer& recognizer) {
    auto& pinch = static_cast<PinchGestureRecognizer&>(recognizer);
    if (pinch.state() == GestureRecognizer::State::Began) *startZoom = zoom_;
    if (maxZoom_ <= minZoom_) return;
    const Size size = bounds().size;
    // Taken before the zoom changes; the same content point then lies at middle times ratio. With
    // a width of 375, an offset of 100 and a ratio of 2, the middle goes from 287.5 to 575 and the
    // offset becomes 575 - 187.5 = 387.5.
    const Point middle{contentOffset().x + size.width / 2, contentOffset().y + size.height / 2};
    const double old = zoom_;
    setZoomScale(*startZoom * pinch.scale());
    // setZoomScale limits the scale, so the ratio comes from the scale reached, not the one the
    // fingers asked for.
    const double ratio = zoom_ / old;
    const double maxX = std::max(0.0, contentSize_.width - size.width);
    const double maxY = std::max(0.0, contentSize_.height - size.height);
    setContentOffset({std::clamp(middle.x * ratio - size.width / 2, 0.0, maxX),
                      std::clamp(middle.y * ratio - size.height / 2, 0.0, maxY)});
  });
}

ScrollView::~ScrollView() {
  auto& clock = AnimationClock::shared();
  clock.removeFrameHandler(motionFrame_);
  clock.removeFrameHandler(zoomFrame_);
  if (wheelEnd_) {
    wheelEnd_->invalidate();
  }
}

// Leaves the offset alone even when the content shrinks; the next clamped scroll brings it back
// inside.
void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
  update();
}

Point ScrollView::minimumContentOffset() const { return {-inset_.left, -inset_.top}; }

// Content smaller than the view gives the minimum again, so max is never below min, which
// std::clamp in clamped() requires. A content height of 1000 in a view of 600 with no insets gives
// 400; a height of 300 gives 0.
Point ScrollView::maximumContentOffset() const {
  const Point min = minimumContentOffset();
  return {std::max(min.x, contentSize_.width + inset_.right - w()),
          std::max(min.y, contentSize_.height + inset_.bottom - h())};
}

Point ScrollView::clamped(Point offset) const {
  const Point min = minimumContentOffset();
  const Point max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

// Leaves motion_ alone, so the steps of a running motion can call it. An unchanged offset returns
// early, and nobody is notified.
void ScrollView::applyOffset(Point offset) {
  if (offset == contentOffset()) {
    return;
  }
  setBounds({offset, bounds().size});
  contentOffsetDidChange();
  if (delegate_) {
    delegate_->scrollViewDidScroll(*this);
  }
}

// The offset is not clamped: code may place the content past its edges.
void ScrollView::setContentOffset(Point offset) {
  stopMotion();
  applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  stopMotion();
  if (offset == contentOffset()) {
    return;
  }
  // Set after stopMotion, which clears it. An offset already reached returns above, so the
  // delegate hears no end of an animation that never ran.
  afterAnimation_ = [this] {
    if (delegate_) {
      delegate_->scrollViewDidEndScrollingAnimation(*this);
    }
  };
  motion_ = Motion::Animation;
  startMotion(offset, 0);
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
  if (inset_ == inset) return;
  Animation::willChange(*this);
  inset_ = inset;
  // What is pinned to the visible top (section headers) moves with the inset.
  setNeedsLayout();
  update();
}

// Moves each axis no further than needed. With a height of 600 at offset 0, a rect from 700 to 800
// gives min(700, 200) = 200, its end at the lower edge. One from 700 to 1600 does not fit and
// gives min(700, 1000) = 700, so its start shows.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Point offset = contentOffset();
  const Size size = bounds().size;
  if (rect.x() < offset.x) {
    offset.x = rect.x();
  } else if (rect.maxX() > offset.x + size.width) {
    offset.x = std::min(rect.x(), rect.maxX() - size.width);
  }
  if (rect.y() < offset.y) {
    offset.y = rect.y();
  } else if (rect.maxY() > offset.y + size.height) {
    offset.y = std::min(rect.y(), rect.maxY() - size.height);
  }
  setContentOffset(clamped(offset), animated);
}

void ScrollView::scrollToTop() {
  if (!scrollsToTop_ || (delegate_ && !delegate_->scrollViewShouldScrollToTop(*this))) {
    return;
  }
  setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
  // Must follow setContentOffset, which stops the old motion and sets its own handler. This one
  // replaces it, so the delegate hears scrollViewDidScrollToTop instead of
  // scrollViewDidEndScrollingAnimation.
  afterAnimation_ = [this] {
    if (delegate_) {
      delegate_->scrollViewDidScrollToTop(*this);
    }
  };
}

void ScrollView::setScrollEnabled(bool enabled) {
  // The flag is kept beside the recogniser's own switch because the wheel, the page keys and
  // verticalAncestor check it too.
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

bool ScrollView::canCancelContentTouches() const { return pan_->cancelsTouchesInView(); }

void ScrollView::setCanCancelContentTouches(bool cancels) { pan_->setCancelsTouchesInView(cancels); }

// ---- dragging

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer != pan_) {
    return true;
  }
  if (!scrollEnabled_) {
    return false;
  }
  const Point moved = pan_->translationInView(this);
  // An exact diagonal counts as up and down.
  const bool sideways = std::abs(moved.x) > std::abs(moved.y);
  const bool horizontal = canScrollHorizontally();
  const bool vertical = canScrollVertically();
  // A list inside a sideways pager lets sideways drags through to the pager, and the other way round.
  return horizontal && vertical ? true : sideways ? horizontal : vertical;
}

void ScrollView::handlePan() {
  switch (pan_->state()) {
    case GestureRecognizer::State::Began:
      beginDrag();
      // Falls through so that the distance the finger has already moved is applied at once.
      [[fallthrough]];
    case GestureRecognizer::State::Changed: {
      const Point moved = pan_->translationInView(this);
      // Worked out from the start of the drag and the whole translation, not from the current
      // offset; otherwise the rubber band would halve a distance it had already halved. From 100,
      // a finger 30 points down gives 70.
      Point offset = dragStart_;
      if (canScrollHorizontally()) {
        offset.x -= moved.x;
      }
      if (canScrollVertically()) {
        offset.y -= moved.y;
      }
      applyOffset(bounces_ ? rubberBanded(offset) : clamped(offset));
      break;
    }
    case GestureRecognizer::State::Ended:
      endDrag(pan_->velocityInView(this));
      break;
    case GestureRecognizer::State::Cancelled:
      // No velocity, so a cancelled drag only settles: back inside the edges, or on the nearest
      // page.
      endDrag({});
      break;
    default:
      break;
  }
}

// Only the part beyond the edge is reduced: with a maximum of 400, an offset of 460 becomes 430.
// Inside the edges the offset comes back unchanged.
Point ScrollView::rubberBanded(Point offset) const {
  const Point inside = clamped(offset);
  return {inside.x + (offset.x - inside.x) * kRubberBand, inside.y + (offset.y - inside.y) * kRubberBand};
}

void ScrollView::beginDrag() {
  // Must come before dragStart_ is read, so a drag that catches moving content starts from where
  // it was caught.
  stopMotion();
  tracking_ = true;
  dragging_ = true;
  dragStart_ = contentOffset();
  if (delegate_) {
    delegate_->scrollViewWillBeginDragging(*this);
  }
}

void ScrollView::endDrag(Point fingerVelocity) {
  tracking_ = false;
  // The content offset runs against the finger, hence the signs; an axis that cannot scroll gets
  // no momentum.
  Point velocity{canScrollHorizontally() ? -fingerVelocity.x : 0, canScrollVertically() ? -fingerVelocity.y : 0};
  Point target = projectedTarget(velocity);
  if (delegate_) {
    // The target goes by reference, and the delegate may move it, so whether anything is left to
    // travel is decided only afterwards. 1000 points per second is passed as 1.
    delegate_->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, target);
  }
  const bool willDecelerate = !near(clamped(target), contentOffset());
  if (delegate_) {
    delegate_->scrollViewDidEndDragging(*this, willDecelerate);
  }
  dragging_ = false;
  if (!willDecelerate) {
    return;
  }
  decelerating_ = true;
  if (delegate_) {
    delegate_->scrollViewWillBeginDecelerating(*this);
  }
  // Paging, or content pulled past an edge, takes the quicker rate; an ordinary fling glides at
  // the slower one.
  const bool snapping = paging_ || clamped(contentOffset()) != contentOffset();
  motion_ = Motion::Deceleration;
  startMotion(target, snapping ? kSnapRate : kDecelerationRate);
}

Point ScrollView::projectedTarget(Point velocity) const {
  const Point offset = contentOffset();
  if (paging_) {
    const Size page = bounds().size;
    auto pageAt = [](double position, double speed, double size, double start) {
      if (size <= 0) {
        return position;
      }
      // A fling goes one page on from the page where the drag began, however far the finger went;
      // a slow release takes the nearest page. With pages of 375 and a start at 375, a fastish
      // fling forward gives 750, while a slow release at 500 rounds 1.33 to 1 and returns to 375.
      const double from = std::round(start / size);
      const double step = speed > kMinimumFlingSpeed ? 1 : speed < -kMinimumFlingSpeed ? -1 : 0;
      const double nearest = std::round(position / size);
      return (step != 0 ? from + step : nearest) * size;
    };
    return clamped({pageAt(offset.x, velocity.x, page.width, dragStart_.x),
                    pageAt(offset.y, velocity.y, page.height, dragStart_.y)});
  }
  const double speed = std::hypot(velocity.x, velocity.y);
  if (speed < kMinimumFlingSpeed) {
    return clamped(offset);
  }
  // Speed that decays as exp(-rate * t) covers speed / rate in total, so 1000 points per second
  // carries the content 500 points.
  return clamped({offset.x + velocity.x / kDecelerationRate, offset.y + velocity.y / kDecelerationRate});
}

// ---- motion on the clock

void ScrollView::startMotion(Point target, double rate) {
  auto& clock = AnimationClock::shared();
  motionFrom_ = contentOffset();
  motionTarget_ = target;
  motionStart_ = clock.now();
  motionLast_ = motionStart_;
  motionRate_ = rate;
  QPointer<ScrollView> self(this);
  motionFrame_ = clock.addFrameHandler([self](double now) { return self && self->stepMotion(now); });
}

// Returns whether the motion needs another frame.
bool ScrollView::stepMotion(double now) {
  if (motion_ == Motion::None) {
    return false;
  }
  if (motion_ == Motion::Animation) {
    const double t = std::min(1.0, (now - motionStart_) / kScrollAnimationDuration);
    const double f = Animation::curveValue(AnimationCurve::EaseInOut, t);
    applyOffset({motionFrom_.x + (motionTarget_.x - motionFrom_.x) * f,
                 motionFrom_.y + (motionTarget_.y - motionFrom_.y) * f});
    if (t >= 1) {
      finishMotion();
      return false;
    }
    return true;
  }
  // Momentum and snapping close in on the target exponentially; the target follows the edges if the insets move.
  motionTarget_ = clamped(motionTarget_);
  // The share of the distance left after this frame. Using the elapsed time makes the path
  // independent of the frame rate, and a late frame cannot overshoot. At rate 2, half a second
  // leaves exp(-1), about 0.37.
  const double keep = std::exp(-motionRate_ * (now - motionLast_));
  motionLast_ = now;
  const Point offset = contentOffset();
  Point next{motionTarget_.x + (offset.x - motionTarget_.x) * keep, motionTarget_.y + (offset.y - motionTarget_.y) * keep};
  // The approach never quite arrives by itself, so the last bit is a jump onto the exact target.
  if (near(next, motionTarget_)) {
    applyOffset(motionTarget_);
    finishMotion();
    return false;
  }
  applyOffset(next);
  return true;
}

void ScrollView::finishMotion() {
  // motion_ and afterAnimation_ are cleared before anyone is called, so a callback can start a new
  // motion without having it wiped here.
  const Motion ended = std::exchange(motion_, Motion::None);
  if (ended == Motion::Deceleration) {
    decelerating_ = false;
    if (delegate_) {
      delegate_->scrollViewDidEndDecelerating(*this);
    }
  } else if (ended == Motion::Animation) {
    if (auto after = std::exchange(afterAnimation_, nullptr)) {
      after();
    }
  }
}

// Ends a motion silently: the delegate hears neither an end of deceleration nor an end of
// animation. An animated zoom is not touched.
void ScrollView::stopMotion() {
  AnimationClock::shared().removeFrameHandler(motionFrame_);
  motion_ = Motion::None;
  decelerating_ = false;
  afterAnimation_ = nullptr;
}

// ---- wheel

void ScrollView::wheelEvent(QWheelEvent* event) {
  if (!scrollEnabled_) {
    return View::wheelEvent(event);
  }
  // A sideways pager inside a list hands an up-and-down turn to the list itself: Qt passes a turn on to the
  // parent only when it came from the window system.
  const QPoint turn = event->angleDelta();
  if (!(event->modifiers() & Qt::ControlModifier) && std::abs(turn.y()) > std::abs(turn.x()) &&
      !canScrollVertically()) {
    if (auto* outer = verticalAncestor()) return outer->wheelEvent(event);
  }
  if (event->modifiers() & Qt::ControlModifier) {
    wheelZoom(event);
  } else {
    wheelScroll(event);
  }
  event->accept();
}

void ScrollView::wheelScroll(QWheelEvent* event) {
  const QPoint pixels = event->pixelDelta();
  // Pixel deltas are used as they are when the device gives them; otherwise 120 units make one
  // notch of 40 points, so 60 units move 20.
  const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120.0 * kWheelStep;
  // A plain wheel turns sideways content sideways.
  const double dy = canScrollVertically() ? delta.y() : 0;
  const double dx = canScrollHorizontally() ? (canScrollVertically() ? delta.x() : delta.x() + delta.y()) : 0;
  scrollByWheel(dx, dy);
}

ScrollView* ScrollView::verticalAncestor() const {
  for (View* v = superview(); v; v = v->superview()) {
    auto* scroll = qobject_cast<ScrollView*>(v);
    if (scroll && scroll->scrollEnabled_ && scroll->canScrollVertically()) return scroll;
  }
  return nullptr;
}

bool ScrollView::scrollByPages(int pages) {
  if (!scrollEnabled_ || !canScrollVertically()) return false;
  // Negative because scrollByWheel subtracts. A height of 600 moves 560 points; a view under 80
  // points high still moves a full wheel step.
  scrollByWheel(0, -pages * std::max(kWheelStep, h() - kWheelStep));
  return true;
}

// A run of wheel events is reported as one drag: the first begins it, and the timer ends it after
// a pause. Offsets are clamped, so the wheel never stretches past an edge.
void ScrollView::scrollByWheel(double dx, double dy) {
  if (!wheeling_) {
    stopMotion();
    wheeling_ = true;
    dragging_ = true;
    if (delegate_) {
      delegate_->scrollViewWillBeginDragging(*this);
    }
  }
  const Point offset = contentOffset();
  applyOffset(clamped({offset.x - dx, offset.y - dy}));
  scheduleWheelEnd();
}

void ScrollView::scheduleWheelEnd() {
  if (wheelEnd_) {
    // Each new event pushes the one timer back; scrolling and zooming share it.
    wheelEnd_->setFireDate(AnimationClock::shared().now() + kWheelIdle);
    return;
  }
  QPointer<ScrollView> self(this);
  wheelEnd_ = Timer::scheduledTimerWithTimeInterval(kWheelIdle, false, [self](Timer&) {
    if (!self) {
      return;
    }
    // Cleared before the delegate is called, so a wheel scroll started from there schedules a new
    // timer.
    self->wheelEnd_.reset();
    if (self->wheeling_) {
      self->wheeling_ = false;
      if (self->delegate_) {
        self->delegate_->scrollViewDidEndDragging(*self, false);
      }
      self->dragging_ = false;
    }
    if (self->zooming_) {
      self->zooming_ = false;
      if (self->delegate_) {
        self->delegate_->scrollViewDidEndZooming(*self, self->delegate_->viewForZoomingInScrollView(*self), self->zoom_);
      }
    }
  });
}

// ---- zoom

void ScrollView::wheelZoom(QWheelEvent* event) {
  View* zoomed = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
  if (zoomed == nullptr) {
    return;
  }
  if (!zooming_) {
    zooming_ = true;
    delegate_->scrollViewWillBeginZooming(*this, zoomed);
  }
  const double notches = event->angleDelta().y() / 120.0;
  // Each notch multiplies the scale: two up give 1.21 times, and one down divides by 1.1.
  setZoomScale(zoom_ * std::pow(1.1, notches));
  scheduleWheelEnd();
}

void ScrollView::setZoomScale(double scale, bool animated) {
  // The upper limit is raised to the minimum if set below it, since std::clamp needs ordered
  // limits. With the defaults, both 1, the scale stays at 1.
  scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
  if (!animated) {
    applyZoom(scale);
    return;
  }
  const Size size = bounds().size;
  const Point center{contentOffset().x + size.width / 2, contentOffset().y + size.height / 2};
  const double ratio = scale / zoom_;
  // Keeps the visible centre in place: with a width of 375 at offset 0, doubling the scale moves
  // the centre from 187.5 to 375 and the offset to 187.5.
  animateZoom(zoom_, scale, {center.x * ratio - size.width / 2, center.y * ratio - size.height / 2});
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  // An empty rect has no scale that fits it, and the divisions below need a width and a height.
  if (rect.isEmpty()) {
    return;
  }
  const Size size = bounds().size;
  // The smaller ratio makes the whole rect fit: 100 by 100 in a view of 375 by 667 gives 3.75,
  // before the limits.
  const double scale =
      std::clamp(std::min(size.width / rect.width(), size.height / rect.height()), minZoom_, std::max(minZoom_, maxZoom_));
  // rect is in the zoomed view's own (unscaled) coordinates
  const Point offset{rect.midX() * scale - size.width / 2, rect.midY() * scale - size.height / 2};
  if (animated) {
    animateZoom(zoom_, scale, offset);
    return;
  }
  // Goes first, because clamped() reads the content size that applyZoom sets.
  applyZoom(scale);
  setContentOffset(clamped(offset));
}

void ScrollView::animateZoom(double from, double to, Point targetOffset) {
  auto& clock = AnimationClock::shared();
  // Only one zoom animation runs at a time; a replaced one stops without reporting its end.
  clock.removeFrameHandler(zoomFrame_);
  const double start = clock.now();
  const Point fromOffset = contentOffset();
  QPointer<ScrollView> self(this);
  zoomFrame_ = clock.addFrameHandler([=](double now) {
    if (!self) {
      return false;
    }
    const double t = std::min(1.0, (now - start) / kScrollAnimationDuration);
    const double f = Animation::curveValue(AnimationCurve::EaseInOut, t);
    self->applyZoom(from + (to - from) * f);
    // Clamped on each frame against the content size of that frame's scale.
    self->applyOffset(self->clamped({fromOffset.x + (targetOffset.x - fromOffset.x) * f,
                                     fromOffset.y + (targetOffset.y - fromOffset.y) * f}));
    if (t >= 1 && self->delegate_) {
      self->delegate_->scrollViewDidEndZooming(*self, self->delegate_->viewForZoomingInScrollView(*self), to);
    }
    return t < 1;
  });
}

void ScrollView::applyZoom(double scale) {
  View* zoomed = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
  const double old = zoom_;
  // Stored even when there is no view to zoom.
  zoom_ = scale;
  if (zoomed == nullptr) {
    return;
  }
  // The zoomed view keeps its unscaled size times the scale; the content is exactly that view.
  if (zoomBaseView_ != zoomed) {
    zoomBaseView_ = zoomed;
    // Taken once for each view and divided by the scale it is shown at: 300 points wide at scale 2
    // gives a base of 150. Later sizes come from this base, so rounding does not build up from
    // step to step.
    zoomBase_ = {zoomed->w() / old, zoomed->h() / old};
  }
  const Size size{zoomBase_.width * scale, zoomBase_.height * scale};
  zoomed->setFrame({zoomed->x(), zoomed->y(), size.width, size.height});
  contentSize_ = size;
  if (old != scale && delegate_) {
    delegate_->scrollViewDidZoom(*this);
  }
}

}  // namespace ui
