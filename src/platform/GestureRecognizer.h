#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Touch.h"

namespace ui {

class View;
class GestureRecognizer;

// Optional hooks; the defaults let every recogniser take every touch and recognise alone.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

// Watches the touches of its view and its subviews and turns them into a gesture. It belongs to its view
// (a Qt child), and sees each touch before the view does; once it recognises, the view's touch is cancelled.
class GestureRecognizer : public QObject {
  Q_OBJECT

 public:
  enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
  using Action = std::function<void(GestureRecognizer&)>;

  GestureRecognizer(View* view, Action action);
  ~GestureRecognizer() override;

  View* view() const;
  State state() const { return state_; }
  void addTarget(Action action) { actions_.push_back(std::move(action)); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  GestureRecognizerDelegate* delegate() const { return delegate_; }
  void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }  // not owned
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  // This recogniser waits until `other` fails, and fails itself if `other` recognises.
  void requireGestureRecognizerToFail(GestureRecognizer* other);
  const std::vector<QPointer<GestureRecognizer>>& requiredToFail() const { return requiredToFail_; }

  Point locationInView(const View* view) const;  // where the touch is (or last was); nullptr: the window

  // The touch feed, driven by the arena.
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesMoved(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);
  virtual void touchesCancelled(const Touch& touch);
  virtual void reset();
  // Continuous gestures report Began, Changed and Ended; discrete ones only Ended. The arena decides when a
  // recognition takes effect and calls deliver(), which sends the actions.
  void setState(State state);
  void deliver(State state);
  // Recognised but waiting for others to fail first: the state it will report then.
  void defer(State state) { pending_ = state; }
  bool isPendingRecognition() const { return pending_ != State::Possible; }
  State pendingState() const { return pending_; }
  void clearPending() { pending_ = State::Possible; }

 private:
  std::vector<Action> actions_;
  GestureRecognizerDelegate* delegate_ = nullptr;
  std::vector<QPointer<GestureRecognizer>> requiredToFail_;
  State state_ = State::Possible;
  State pending_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;

 protected:
  Touch lastTouch_;
};

}  // namespace ui
