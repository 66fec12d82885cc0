#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class QElapsedTimer;

namespace ui {

// The one clock behind animations, scrolling momentum, timers and delayed calls. Tests move it by hand with
// advance(); the app lets it follow real time, driven by a Qt timer. Main thread only.
class AnimationClock {
 public:
  using Id = std::uint64_t;
  // Called on every frame while registered, with the clock's time; returning false unregisters it.
  using FrameHandler = std::function<bool(double now)>;

  static constexpr double kFrameInterval = 1.0 / 60.0;

  static AnimationClock& shared();

  AnimationClock();
  ~AnimationClock();
  AnimationClock(const AnimationClock&) = delete;
  AnimationClock& operator=(const AnimationClock&) = delete;

  // In real time this follows the wall clock even between ticks, so delays start from the true present.
  double now() const;

  Id addFrameHandler(FrameHandler handler);
  void removeFrameHandler(Id id);
  bool hasFrameHandler(Id id) const;

  // Runs `event` once when the clock reaches `at` (seconds); an infinite time keeps it waiting for ever.
  Id schedule(double at, std::function<void()> event);
  void cancel(Id id);

  // Moves the clock forward frame by frame, firing what falls due in time order.
  void advance(double seconds);
  // Advances frame by frame until no frame handler is left (animations and momentum have ended), at most
  // `bound` seconds; true when they ended.
  bool finishAnimations(double bound = 60.0);
  std::size_t frameHandlerCount() const { return frames_.size(); }

  void runInRealTime();  // needs a Qt application
  void runManually();
  bool isRealTime() const { return realTimer_ != nullptr; }

  // Tests: forget every handler and event and start again at time zero.
  void reset();

 private:
  struct Event {
    Id id;
    std::function<void()> run;
  };

  void advanceTo(double target, double frameStep);
  bool fireNextEventUpTo(double limit);
  void tickFrames();
  double nextDueTime() const;  // infinity when nothing waits
  double realNow() const;
  void onRealTimeTick();
  void armRealTimer();

  double now_ = 0;
  Id nextId_ = 1;
  std::multimap<double, Event> events_;
  std::vector<std::pair<Id, FrameHandler>> frames_;
  std::unique_ptr<QTimer> realTimer_;
  std::unique_ptr<QElapsedTimer> elapsed_;
  double realBase_ = 0;
  double armedAt_ = 0;
};

}  // namespace ui
