#include "platform/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <numbers>

#include "platform/AnimationClock.h"
#include "platform/AnimationTrack.h"
#include "platform/View.h"

namespace ui {

namespace {

using Values = AnimationChannel::Values;
using TrackPtr = std::shared_ptr<AnimationTrack>;

// Every running track, ticked by one frame handler on the animation clock.
class Engine {
 public:
  static Engine& shared() {
    static Engine engine;
    return engine;
  }

  void add(const TrackPtr& track) {
    std::vector<TrackPtr> replaced;
    for (const auto& other : tracks_) {
      if (other->view == track->view &&
          (track->key.empty() ? other->key.empty() && other->channel == track->channel : other->key == track->key)) {
        replaced.push_back(other);
      }
    }
    for (const auto& other : replaced) {
      stop(other, false);
    }
    track->start();
    tracks_.push_back(track);
    auto& clock = AnimationClock::shared();
    if (!clock.hasFrameHandler(frame_)) {
      frame_ = clock.addFrameHandler([this](double now) { return tick(now); });
    }
  }

  // Ends a track early: a layer animation shows the model again, a block animation its end value.
  void cancel(const TrackPtr& track) {
    if (!track->key.empty()) {
      track->restore();
    } else if (track->view) {
      track->channel->write(*track->view, track->values.back());
    }
    stop(track, false);
  }

  // Block animations still running, whose end values are their views' model values.
  std::vector<TrackPtr> blockTracks() const {
    std::vector<TrackPtr> found;
    std::copy_if(tracks_.begin(), tracks_.end(), std::back_inserter(found),
                 [](const TrackPtr& t) { return t->key.empty() && t->view; });
    return found;
  }

  std::vector<TrackPtr> tracksOf(const View& view) const {
    std::vector<TrackPtr> found;
    std::copy_if(tracks_.begin(), tracks_.end(), std::back_inserter(found),
                 [&](const TrackPtr& t) { return t->view == &view; });
    return found;
  }

 private:
  bool tick(double now) {
    const std::vector<TrackPtr> running = tracks_;
    for (const auto& track : running) {
      if (std::find(tracks_.begin(), tracks_.end(), track) == tracks_.end()) {
        continue;  // stopped by an earlier track's completion this frame
      }
      const auto step = track->tick(now);
      if (step == AnimationTrack::Step::Finished || step == AnimationTrack::Step::Interrupted) {
        stop(track, step == AnimationTrack::Step::Finished);
      }
    }
    return !tracks_.empty();
  }

  void stop(const TrackPtr& track, bool finished) {
    std::erase(tracks_, track);
    if (track->didStop) {
      track->didStop(finished);
    }
  }

  std::vector<TrackPtr> tracks_;
  AnimationClock::Id frame_ = 0;
};

// What the watched properties of a view held when a block (or a change without animation) first saw it change.
using Snapshot = std::map<std::pair<const View*, const AnimationChannel*>, std::pair<QPointer<View>, Values>>;

// Views tell the open blocks before they change, so a block reads only the views it touches instead of every view
// of every window. Views made after a block opened are left out: they take their first values without moving.
struct Record {
  std::uint64_t madeBefore = View::viewsMade() + 1;
  bool isBlock = true;
  Snapshot shot;
  std::set<const View*> seen;

  void add(View& view) {
    if (view.madeNumber() >= madeBefore || !seen.insert(&view).second) return;
    for (const auto& channel : AnimationChannel::blockChannels()) {
      if (channel.appliesTo(view)) {
        shot[{&view, &channel}] = {QPointer<View>(&view), channel.read(view)};
      }
    }
  }
};

std::vector<Record*>& openRecords() {
  static std::vector<Record*> records;
  return records;
}

struct Group {
  Animation::Completion completion;
  int pending = 0;
  bool finished = true;
};

struct BlockTiming {
  double duration;
  double delay;
  AnimationTrack::Easing easing;
  AnimationOptions options;
};

// Where each property a block animation still moves is going.
using MovingValues = std::map<std::pair<const View*, const AnimationChannel*>, Values>;

// A property still moving shows the block its end value, as the phone's model layer would: a block that changes
// one part of it (one edge of an inset) keeps the end another block gave the rest.
MovingValues showEndValues() {
  MovingValues moving;
  for (const auto& track : Engine::shared().blockTracks()) {
    track->channel->write(*track->view, track->values.back());
    moving[{track->view.data(), track->channel}] = track->channel->read(*track->view);
  }
  return moving;
}

// A property a block changed: what it showed before, and what the block left.
struct Change {
  std::pair<const View*, const AnimationChannel*> id;
  QPointer<View> view;
  Values raw;
  Values after;
  int depth = 0;
};

int depthOf(const View& view) {
  int depth = 0;
  for (const View* v = view.superview(); v != nullptr; v = v->superview()) ++depth;
  return depth;
}

// All read before any view is put back, since putting one back moves others on its own (its autoresizing
// subviews, the rows a list tiles); outer views first, so each takes its subviews back with it.
std::vector<Change> changesOf(const Snapshot& shot) {
  std::vector<Change> changes;
  for (const auto& [id, entry] : shot) {
    if (!entry.first) continue;
    changes.push_back({id, entry.first, entry.second, id.second->read(*entry.first), depthOf(*entry.first)});
  }
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.depth < b.depth; });
  return changes;
}

bool insideAny(const View& view, const std::set<const View*>& views) {
  for (const View* v = view.superview(); v != nullptr; v = v->superview()) {
    if (views.contains(v)) return true;
  }
  return false;
}

void startTrack(const Change& change, const BlockTiming& timing, const std::shared_ptr<Group>& group) {
  const AnimationChannel* channel = change.id.second;
  auto track = std::make_shared<AnimationTrack>();
  track->view = change.view;
  track->channel = channel;
  track->values = {channel->decode(change.raw), channel->decode(change.after)};
  track->easings = {timing.easing};
  track->begin = AnimationClock::shared().now() + timing.delay;
  track->duration = timing.duration;
  track->repeatCount = timing.options.repeat ? Animation::kForever : 1;
  track->autoreverse = timing.options.autoreverse;
  track->didStop = [group](bool finished) {
    group->finished = group->finished && finished;
    if (--group->pending == 0 && group->completion) {
      group->completion(group->finished);
    }
  };
  ++group->pending;
  channel->writeRaw(*change.view, change.raw);  // the view starts from where it was and moves frame by frame
  Engine::shared().add(track);
}

void runBlock(const BlockTiming& timing, const Animation::Animations& animations, Animation::Completion completion) {
  Record record;
  openRecords().push_back(&record);
  for (const auto& track : Engine::shared().blockTracks()) {
    Animation::willChange(*track->view);  // shown mid-flight: the block moves on from there
  }
  const MovingValues moving = showEndValues();
  if (animations) {
    animations();
  }
  openRecords().pop_back();

  auto group = std::make_shared<Group>(Group{std::move(completion)});
  std::set<const View*> putBack;
  for (const Change& change : changesOf(record.shot)) {
    if (!change.view) {
      continue;
    }
    View& view = *change.view;
    const AnimationChannel* channel = change.id.second;
    const auto still = moving.find(change.id);
    if (change.after == (still != moving.end() ? still->second : change.raw)) {
      if (still != moving.end()) {
        channel->writeRaw(view, change.raw);  // untouched here: its own animation goes on
        putBack.insert(&view);
      }
      continue;
    }
    // Changed here, and back where it started once a view around it was put back: an autoresizing subview, which
    // follows that view.
    const bool followsItsView = insideAny(view, putBack) && !AnimationChannel::same(change.after, change.raw) &&
                                AnimationChannel::same(channel->read(view), change.raw);
    if (timing.duration <= 0 || followsItsView) {
      continue;
    }
    startTrack(change, timing, group);
    putBack.insert(&view);
  }
  if (group->pending == 0 && group->completion) {
    auto& clock = AnimationClock::shared();
    clock.schedule(clock.now() + timing.delay + std::max(0.0, timing.duration), [group] { group->completion(true); });
  }
}

AnimationTrack::Easing easingOf(AnimationCurve curve) {
  return [curve](double t) { return Animation::curveValue(curve, t); };
}

// The position of a cubic Bezier from (0,0) to (1,1) at time x.
double bezier(double x1, double y1, double x2, double y2, double x) {
  auto at = [](double a, double b, double s) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
  double lo = 0;
  double hi = 1;
  double s = x;
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (at(x1, x2, s) < x) {
      lo = s;
    } else {
      hi = s;
    }
  }
  return at(y1, y2, s);
}

// A damped spring that settles within the duration, normalised to run from 0 to 1.
AnimationTrack::Easing springEasing(double duration, double damping, double initialVelocity) {
  const double zeta = std::clamp(damping, 0.05, 1.0);
  const double omega = std::log(1000.0) / (zeta * std::max(duration, 0.01));
  return [=](double t) {
    if (t >= 1) {
      return 1.0;
    }
    const double time = t * duration;
    const double decay = std::exp(-zeta * omega * time);
    if (zeta >= 1) {
      return 1 - decay * (1 + (omega - initialVelocity) * time);
    }
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(wd * time) + (zeta * omega - initialVelocity) / wd * std::sin(wd * time));
  };
}

}  // namespace

double Animation::curveValue(AnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::EaseInOut:
      return bezier(0.42, 0, 0.58, 1, t);
    case AnimationCurve::EaseIn:
      return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
      return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::Linear:
      break;
  }
  return t;
}

void Animation::animateWithDuration(double duration, const Animations& animations, Completion completion) {
  animateWithDuration(duration, 0, {}, animations, std::move(completion));
}

void Animation::animateWithDuration(double duration, double delay, AnimationOptions options,
                                    const Animations& animations, Completion completion) {
  runBlock({duration, delay, easingOf(options.curve), options}, animations, std::move(completion));
}

void Animation::animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                                  const Animations& animations, Completion completion) {
  runBlock({duration, delay, springEasing(duration, damping, initialVelocity), {}}, animations,
           std::move(completion));
}

void Animation::performWithoutAnimation(const Animations& changes) {
  if (openRecords().empty()) {
    changes();
    return;
  }
  Record record;
  record.isBlock = false;
  openRecords().push_back(&record);
  changes();
  openRecords().pop_back();
  // The enclosing blocks take these values as their starting points, so they do not animate them.
  for (const auto& [id, entry] : record.shot) {
    if (!entry.first) {
      continue;
    }
    const Values now = id.second->read(*entry.first);
    if (now == entry.second) {
      continue;
    }
    for (Record* block : openRecords()) {
      if (auto it = block->shot.find(id); block->isBlock && it != block->shot.end()) {
        it->second.second = now;
      }
    }
  }
}

void Animation::willChange(View& view) {
  for (Record* record : openRecords()) {
    record->add(view);
  }
}

std::size_t Animation::watchedViewCount() {
  for (auto it = openRecords().rbegin(); it != openRecords().rend(); ++it) {
    if ((*it)->isBlock) return (*it)->seen.size();
  }
  return 0;
}

void Animation::addAnimation(View& view, const std::string& key, KeyframeAnimation animation) {
  const AnimationChannel* channel = AnimationChannel::forKeyPath(animation.keyPath);
  if (channel == nullptr || animation.values.size() < 2) {
    return;
  }
  auto track = std::make_shared<AnimationTrack>();
  track->view = &view;
  track->channel = channel;
  track->key = key;
  track->values = std::move(animation.values);
  track->keyTimes = std::move(animation.keyTimes);
  for (AnimationCurve curve : animation.curves) {
    track->easings.push_back(easingOf(curve));
  }
  track->begin = AnimationClock::shared().now() + animation.beginDelay;
  track->duration = animation.duration;
  track->repeatCount = animation.repeatCount;
  track->cumulative = animation.cumulative;
  track->restoreAtEnd = animation.removedOnCompletion;
  track->restoreRaw = channel->read(view);
  track->didStop = std::move(animation.didStop);
  Engine::shared().add(track);
}

void Animation::addRotation(View& view, const std::string& key, double secondsPerTurn, double repeatCount) {
  KeyframeAnimation spin;
  spin.keyPath = "transform.rotation";
  spin.values = {{0}, {2 * std::numbers::pi}};
  spin.duration = secondsPerTurn;
  spin.repeatCount = repeatCount;
  spin.cumulative = true;
  addAnimation(view, key, std::move(spin));
}

void Animation::removeAnimation(View& view, const std::string& key) {
  for (const auto& track : Engine::shared().tracksOf(view)) {
    if (track->key == key) {
      Engine::shared().cancel(track);
    }
  }
}

void Animation::removeAllAnimations(View& view) {
  for (const auto& track : Engine::shared().tracksOf(view)) {
    Engine::shared().cancel(track);
  }
}

std::vector<std::string> Animation::animationKeys(const View& view) {
  std::vector<std::string> keys;
  for (const auto& track : Engine::shared().tracksOf(view)) {
    if (!track->key.empty()) {
      keys.push_back(track->key);
    }
  }
  return keys;
}

bool Animation::isAnimating(const View& view) { return !Engine::shared().tracksOf(view).empty(); }

}  // namespace ui
