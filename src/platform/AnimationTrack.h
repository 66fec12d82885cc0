#pragma once
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "platform/AnimationChannel.h"
#include "platform/View.h"

namespace ui {

// One running animation of one property of one view: values through key times, eased per segment, repeated,
// reversed or accumulated, written to the view on each frame.
class AnimationTrack {
 public:
  using Values = AnimationChannel::Values;
  using Easing = std::function<double(double)>;
  enum class Step { Waiting, Running, Finished, Interrupted };

  QPointer<View> view;
  const AnimationChannel* channel = nullptr;
  std::string key;  // empty for block animations
  std::vector<Values> values;
  std::vector<double> keyTimes;  // empty: evenly spaced
  std::vector<Easing> easings;   // per segment; one entry applies to all
  double begin = 0;
  double duration = 0;
  double repeatCount = 1;
  bool autoreverse = false;
  bool cumulative = false;
  bool restoreAtEnd = false;  // a layer animation removed on completion shows the model again
  Values restoreRaw;
  std::function<void(bool finished)> didStop;

  // Shows the value for `now`; Interrupted when someone else changed the property since the last frame.
  Step tick(double now);
  // The view shows its model value again (layer animations only).
  void restore();
  void start();  // remembers what the view shows, so later outside changes can be told apart

 private:
  Values sample(double cycles) const;
  Values sampleCycle(double local) const;
  void show(const Values& animated);

  Values lastRaw_;
};

}  // namespace ui
