#pragma once
#include <QPointer>
#include <memory>

#include "platform/AnimationClock.h"
#include "platform/GestureRecognizer.h"
#include "platform/Timer.h"
#include "platform/View.h"

class QWheelEvent;

namespace ui {

class ScrollView;
class PanGestureRecognizer;

// Everything optional. Velocities are in points per millisecond, as screens expect them.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView&) {}
  virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming(ScrollView&, View*) {}
  virtual void scrollViewDidZoom(ScrollView&) {}
  virtual void scrollViewDidEndZooming(ScrollView&, View*, double /*scale*/) {}
};

// A view whose bounds origin (the content offset) moves over a larger content: dragged with its own pan
// recogniser, with momentum, rubber-band edges and paging; scrolled by the mouse wheel; zoomed with Ctrl+wheel
// or in code. All motion runs on the animation clock.
class ScrollView : public View, public GestureRecognizerDelegate {
  Q_OBJECT

 public:
  static constexpr double kDecelerationRate = 2.0;   // per second: momentum decays as exp(-rate * t)
  static constexpr double kSnapRate = 9.0;           // paging and rubber-band return
  static constexpr double kMinimumFlingSpeed = 50;   // points per second
  static constexpr double kScrollAnimationDuration = 0.3;
  static constexpr double kWheelStep = 40;           // points per wheel notch

  explicit ScrollView(const Rect& frame = {});
  ~ScrollView() override;

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  void setContentOffset(Point offset, bool animated);
  EdgeInsets contentInset() const { return inset_; }
  void setContentInset(const EdgeInsets& inset);
  void scrollRectToVisible(const Rect& rect, bool animated);
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool paging) { paging_ = paging; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
  // Kept for the screens that switch them off; this layer draws no indicators.
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }
  bool canCancelContentTouches() const;
  void setCanCancelContentTouches(bool cancels);

  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  // The status-bar tap: to the top, animated, if the delegate agrees.
  void scrollToTop();
  // Page Up (-1) and Page Down (1): a screen less a wheel step, as a wheel turn moves; false when the content
  // cannot move up or down.
  bool scrollByPages(int pages);

  double minimumZoomScale() const { return minZoom_; }
  void setMinimumZoomScale(double scale) { minZoom_ = scale; }
  double maximumZoomScale() const { return maxZoom_; }
  void setMaximumZoomScale(double scale) { maxZoom_ = scale; }
  double zoomScale() const { return zoom_; }
  void setZoomScale(double scale, bool animated = false);
  void zoomToRect(const Rect& rect, bool animated);
  bool isZooming() const { return zooming_; }

  PanGestureRecognizer* panGestureRecognizer() const { return pan_; }
  // Whether a drag may start: by default when scrolling is on and the drag runs along a direction that can move.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  // The offset moved (subclasses lay out what became visible); then the delegate hears scrollViewDidScroll.
  virtual void contentOffsetDidChange() {}
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  Point clamped(Point offset) const;
  Point rubberBanded(Point offset) const;
  void applyOffset(Point offset);
  void stopMotion();
  void handlePan();
  void beginDrag();
  void endDrag(Point fingerVelocity);
  Point projectedTarget(Point velocity) const;
  void startMotion(Point target, double rate);
  bool stepMotion(double now);
  void finishMotion();
  void applyZoom(double scale);
  void animateZoom(double from, double to, Point targetOffset);
  void wheelScroll(QWheelEvent* event);
  void scrollByWheel(double dx, double dy);
  ScrollView* verticalAncestor() const;
  void wheelZoom(QWheelEvent* event);
  void scheduleWheelEnd();

  ScrollViewDelegate* delegate_ = nullptr;
  PanGestureRecognizer* pan_ = nullptr;
  Size contentSize_;
  EdgeInsets inset_;
  bool scrollEnabled_ = true;
  bool paging_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool scrollsToTop_ = true;
  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  bool wheeling_ = false;
  double minZoom_ = 1;
  double maxZoom_ = 1;
  double zoom_ = 1;
  QPointer<View> zoomBaseView_;
  Size zoomBase_;  // the zoomed view's size at scale 1
  Point dragStart_;

  // One motion at a time: momentum, a snap back or to a page, or an animated scroll.
  enum class Motion { None, Deceleration, Animation };
  Motion motion_ = Motion::None;
  AnimationClock::Id motionFrame_ = 0;
  Point motionFrom_;
  Point motionTarget_;
  double motionStart_ = 0;
  double motionLast_ = 0;
  double motionRate_ = 0;
  std::function<void()> afterAnimation_;
  AnimationClock::Id zoomFrame_ = 0;
  std::shared_ptr<Timer> wheelEnd_;
};

}  // namespace ui
