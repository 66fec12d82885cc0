#pragma once
#include <QPointer>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool repeat = false;  // for ever
  bool autoreverse = false;
};

// A property path through several values, like a layer's key-frame animation. Times run from 0 to 1 over the
// duration (empty: evenly spaced); one curve per segment (empty: linear; one entry: all segments).
struct KeyframeAnimation {
  std::string keyPath;  // "position", "position.x", "position.y", "transform.rotation", "transform.scale", "opacity"
  std::vector<std::vector<double>> values;
  std::vector<double> keyTimes;
  std::vector<AnimationCurve> curves;
  double duration = 0.25;
  double beginDelay = 0;
  double repeatCount = 1;  // infinity: for ever
  bool cumulative = false;  // each repeat starts where the last ended (a spinner's turns add up)
  bool removedOnCompletion = true;  // false with fill forwards: the last value stays
  std::function<void(bool finished)> didStop;
};

// View animations on the animation clock: block animations of frame, bounds, alpha, transform and a scroll view's
// content offset and inset, with completions; key-frame animations and spinners under keys. A view's properties
// move frame by frame (reading them mid-flight gives the shown value); setting an animated property outside an
// animation stops that animation, whose completion then reports false.
class Animation {
 public:
  using Animations = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  static constexpr double kDefaultDuration = 0.2;
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  static void animateWithDuration(double duration, const Animations& animations, Completion completion = {});
  static void animateWithDuration(double duration, double delay, AnimationOptions options,
                                  const Animations& animations, Completion completion = {});
  // A damped spring: damping ratio in (0, 1], initial velocity in distances per second relative to the change.
  static void animateWithSpring(double duration, double delay, double damping, double initialVelocity,
                                const Animations& animations, Completion completion = {});
  static void performWithoutAnimation(const Animations& changes);
  // A view calls this before a property blocks watch changes (frame, bounds, alpha, transform, a scroll view's
  // inset): the open blocks keep what it showed, and read no view that did not change.
  static void willChange(View& view);
  // How many views the innermost open block has kept so far.
  static std::size_t watchedViewCount();

  static void addAnimation(View& view, const std::string& key, KeyframeAnimation animation);
  // A spin about z: one full turn per `secondsPerTurn`, repeated `repeatCount` times, turns adding up.
  static void addRotation(View& view, const std::string& key, double secondsPerTurn, double repeatCount = kForever);
  static void removeAnimation(View& view, const std::string& key);
  static void removeAllAnimations(View& view);
  static std::vector<std::string> animationKeys(const View& view);
  static bool isAnimating(const View& view);

  // The curve's progress (0..1) at linear time t (0..1).
  static double curveValue(AnimationCurve curve, double t);
};

}  // namespace ui
