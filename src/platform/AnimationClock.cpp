/*
 * Keeps a time line that moves only forward between resets and serves one-shot events, ordered by
 * due time, and handlers called on each frame. Manual stepping and the real-time timer both go
 * through advanceTo, which fires the events due within a step, then sets the time and runs the
 * frame handlers. In real time a single-shot timer is armed again after each tick and whenever a
 * handler or event is added.
 */
#include "platform/AnimationClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Times built from sums of fractions land a hair off; an event due within this counts as due.
constexpr double kTolerance = 1e-9;
}  // namespace

AnimationClock& AnimationClock::shared() {
  static AnimationClock clock;
  return clock;
}

AnimationClock::AnimationClock() = default;
AnimationClock::~AnimationClock() = default;

double AnimationClock::now() const { return realTimer_ ? std::max(now_, realNow()) : now_; }

double AnimationClock::realNow() const { return realBase_ + static_cast<double>(elapsed_->nsecsElapsed()) / 1e9; }

AnimationClock::Id AnimationClock::addFrameHandler(FrameHandler handler) {
  const Id id = nextId_++;
  frames_.emplace_back(id, std::move(handler));
  armRealTimer();
  return id;
}

void AnimationClock::removeFrameHandler(Id id) {
  std::erase_if(frames_, [id](const auto& entry) { return entry.first == id; });
}

bool AnimationClock::hasFrameHandler(Id id) const {
  return std::any_of(frames_.begin(), frames_.end(), [id](const auto& entry) { return entry.first == id; });
}

AnimationClock::Id AnimationClock::schedule(double at, std::function<void()> event) {
  const Id id = nextId_++;
  // Equal keys keep their insertion order in a multimap, so events due at the same time run in the
  // order they were scheduled.
  events_.emplace(at, Event{id, std::move(event)});
  armRealTimer();
  return id;
}

void AnimationClock::cancel(Id id) {
  std::erase_if(events_, [id](const auto& entry) { return entry.second.id == id; });
}

void AnimationClock::advance(double seconds) { advanceTo(now_ + std::max(0.0, seconds), kFrameInterval); }

bool AnimationClock::finishAnimations(double bound) {
  const double end = now_ + bound;
  while (!frames_.empty() && now_ < end) {
    advanceTo(std::min(end, now_ + kFrameInterval), kFrameInterval);
  }
  return frames_.empty();
}

void AnimationClock::advanceTo(double target, double frameStep) {
  // Events already due run before time moves, so advancing by zero still fires them.
  while (fireNextEventUpTo(now_)) {
  }
  while (now_ < target) {
    // In real time the step is infinite, so a gap from 1.0 to 1.25 becomes a single frame at 1.25,
    // while events in between still run one by one in order.
    const double next = std::min(now_ + frameStep, target);
    while (fireNextEventUpTo(next)) {
    }
    now_ = std::max(now_, next);
    tickFrames();
  }
}

bool AnimationClock::fireNextEventUpTo(double limit) {
  if (events_.empty() || events_.begin()->first > limit + kTolerance) {
    return false;
  }
  // The event leaves the map before it runs, so it can schedule or cancel others without
  // disturbing this step, and cannot fire twice.
  auto node = events_.extract(events_.begin());
  now_ = std::max(now_, node.key());
  node.mapped().run();
  return true;
}

void AnimationClock::tickFrames() {
  // Handlers may add or remove others while running, which would invalidate iterators, so the ids
  // are copied first; a handler added during a frame is first called on the next.
  std::vector<Id> ids;
  ids.reserve(frames_.size());
  for (const auto& entry : frames_) {
    ids.push_back(entry.first);
  }
  for (Id id : ids) {
    auto it = std::find_if(frames_.begin(), frames_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == frames_.end()) {
      continue;  // removed by an earlier handler this frame
    }
    const FrameHandler handler = it->second;  // a copy: the handler may unregister itself
    if (!handler(now_)) {
      removeFrameHandler(id);
    }
  }
}

double AnimationClock::nextDueTime() const { return events_.empty() ? kInfinity : events_.begin()->first; }

void AnimationClock::runInRealTime() {
  if (realTimer_) {
    return;
  }
  elapsed_ = std::make_unique<QElapsedTimer>();
  elapsed_->start();
  // The elapsed timer counts from zero, so the time reached so far is added: starting at 5, half a
  // second later reads 5.5.
  realBase_ = now_;
  realTimer_ = std::make_unique<QTimer>();
  realTimer_->setSingleShot(true);
  realTimer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(realTimer_.get(), &QTimer::timeout, [this] { onRealTimeTick(); });
  armRealTimer();
}

void AnimationClock::runManually() {
  if (realTimer_) {
    // Must happen before elapsed_ is destroyed, because realNow reads it.
    now_ = std::max(now_, realNow());
  }
  realTimer_.reset();
  elapsed_.reset();
}

void AnimationClock::onRealTimeTick() {
  advanceTo(std::max(now_, realNow()), kInfinity);
  armRealTimer();
}

void AnimationClock::armRealTimer() {
  if (!realTimer_) {
    return;
  }
  const double wanted = frames_.empty() ? nextDueTime() : now_ + kFrameInterval;
  if (std::isinf(wanted)) {
    realTimer_->stop();
    return;
  }
  // A timer that fires early enough is left alone, since its tick arms the next one.
  if (realTimer_->isActive() && armedAt_ <= wanted) {
    return;
  }
  armedAt_ = wanted;
  const double wait = std::max(0.0, wanted - realNow());
  // Rounded up so that the wait is not cut short: 16.67 ms becomes 17.
  realTimer_->start(static_cast<int>(std::ceil(wait * 1000.0)));
}

void AnimationClock::reset() {
  // Comes first because it may move now_ forward, which the zero below then overrides.
  runManually();
  events_.clear();
  frames_.clear();
  now_ = 0;
}

}  // namespace ui
