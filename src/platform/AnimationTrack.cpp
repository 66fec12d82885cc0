/*
 * Turns clock time into a property value: the time since begin becomes a count of cycles, then a
 * position within one cycle, then an eased blend of two neighbouring values that the channel
 * writes. Each tick first compares the property with what was read after the last write. Call
 * start before the first tick, or that tick reports an interruption.
 */
#include "platform/AnimationTrack.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
std::vector<double> lerp(const std::vector<double>& from, const std::vector<double>& to, double t) {
  std::vector<double> out(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    out[i] = from[i] + (to[i] - from[i]) * t;
  }
  return out;
}
}  // namespace

void AnimationTrack::start() {
  if (view) {
    lastRaw_ = channel->read(*view);
  }
}

AnimationTrack::Step AnimationTrack::tick(double now) {
  if (!view || !AnimationChannel::same(channel->read(*view), lastRaw_)) {
    return Step::Interrupted;
  }
  if (now < begin) {
    return Step::Waiting;
  }
  const double cycles = duration > 0 ? (now - begin) / duration : repeatCount;
  const bool done = cycles >= repeatCount;
  show(sample(std::min(cycles, repeatCount)));
  if (done && restoreAtEnd) {
    restore();
  }
  return done ? Step::Finished : Step::Running;
}

void AnimationTrack::restore() {
  if (view) {
    channel->writeRaw(*view, restoreRaw);
    lastRaw_ = channel->read(*view);
  }
}

void AnimationTrack::show(const Values& animated) {
  channel->write(*view, animated);
  // Read back instead of copied from the input, because a view that returns a slightly different
  // value would otherwise look changed from outside.
  lastRaw_ = channel->read(*view);
}

AnimationTrack::Values AnimationTrack::sample(double cycles) const {
  double cycle = std::floor(cycles);
  double local = cycles - cycle;
  // With repeatCount 2, cycles 2.0 would floor to cycle 2 at local 0 and show the first value;
  // this makes it cycle 1 at local 1.
  if (local == 0 && cycle > 0 && cycles >= repeatCount) {
    cycle -= 1;  // the very end of the last cycle, not the start of one more
    local = 1;
  }
  const bool backwards = autoreverse && static_cast<long long>(cycle) % 2 == 1;
  Values value = sampleCycle(backwards ? 1 - local : local);
  if (cumulative && cycle > 0) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Values 0 to 10 at cycles 2.5, linear, give 5 + 2 * 10 = 25.
      value[i] += cycle * (values.back()[i] - values.front()[i]);
    }
  }
  return value;
}

AnimationTrack::Values AnimationTrack::sampleCycle(double local) const {
  // Needs at least two values, since a segment joins two neighbours.
  const std::size_t segments = values.size() - 1;
  auto timeOf = [&](std::size_t i) {
    return keyTimes.size() == values.size() ? keyTimes[i] : static_cast<double>(i) / static_cast<double>(segments);
  };
  std::size_t i = 0;
  while (i + 1 < segments && local > timeOf(i + 1)) {
    ++i;
  }
  const double span = timeOf(i + 1) - timeOf(i);
  // Two equal key times make an empty segment, which jumps to its end value instead of dividing by
  // zero.
  const double u = span > 0 ? std::clamp((local - timeOf(i)) / span, 0.0, 1.0) : 1.0;
  const Easing& easing = easings.empty() ? Easing{} : easings[std::min(i, easings.size() - 1)];
  return lerp(values[i], values[i + 1], easing ? easing(u) : u);
}

}  // namespace ui
