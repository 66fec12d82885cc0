/*
 * Supplies the tables of animatable properties, each entry a bundle of functions that read a
 * property from a view as a list of doubles, write it back, and convert between that raw list and
 * the form that gets interpolated. An animated value is written by passing it through encode,
 * which may ask the view for the components the animation leaves alone, and then through the raw
 * setter. One table serves block animations and the other is searched by key path. Both are built
 * on first use and not changed afterwards, so pointers to their entries stay valid until the
 * program exits.
 */
#include "platform/AnimationChannel.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "platform/ScrollView.h"
#include "platform/View.h"

namespace ui {

namespace {

using Values = AnimationChannel::Values;

Values identity(const Values& v) { return v; }
Values passThrough(const View&, const Values& v) { return v; }
bool anyView(const View&) { return true; }
bool isScrollView(const View& view) { return dynamic_cast<const ScrollView*>(&view) != nullptr; }

Values matrixOf(const QTransform& t) { return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}; }
QTransform transformOf(const Values& m) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

// Rotation, x scale, y scale, x and y translation: interpolating these turns a view instead of squashing it.
Values decomposeTransform(const Values& m) {
  // The length of the first row is the x scale, so it is never negative; a mirrored view shows up
  // as a negative y scale instead, through the sign of the determinant. For example {0, 2, -3, 0,
  // 5, 6} gives the angle pi/2, scales 2 and 6 / 2 = 3, and translation 5, 6.
  const double sx = std::hypot(m[0], m[1]);
  // A zero first row has no angle and would make the division below fail, so rotation is given as
  // 0 and the y scale as the length of the second row.
  if (sx == 0) {
    return {0, 0, std::hypot(m[2], m[3]), m[4], m[5]};
  }
  // Five numbers cannot hold a shear, so one present in the matrix is lost here.
  return {std::atan2(m[1], m[0]), sx, (m[0] * m[3] - m[1] * m[2]) / sx, m[4], m[5]};
}

Values composeTransform(const Values& d) {
  const double c = std::cos(d[0]);
  const double s = std::sin(d[0]);
  // Undoes decomposeTransform for a matrix without shear: angle pi/2 with scales 2 and 3 gives {0,
  // 2, -3, 0, dx, dy}, up to rounding.
  return {d[1] * c, d[1] * s, -d[2] * s, d[2] * c, d[3], d[4]};
}

AnimationChannel plain(std::string name, std::function<Values(const View&)> read,
                       std::function<void(View&, const Values&)> write,
                       std::function<bool(const View&)> appliesTo = anyView) {
  // The order here is that of the struct's fields, so appliesTo comes second although it is the
  // last parameter.
  return {std::move(name), std::move(appliesTo), std::move(read), std::move(write), identity, passThrough};
}

AnimationChannel frameChannel() {
  return plain(
      "frame",
      [](const View& v) {
        const Rect f = v.frame();
        return Values{f.x(), f.y(), f.width(), f.height()};
      },
      [](View& v, const Values& f) { v.setFrame({f[0], f[1], f[2], f[3]}); });
}

AnimationChannel transformChannel() {
  return {"transform",
          anyView,
          [](const View& v) { return matrixOf(v.transform()); },
          [](View& v, const Values& m) { v.setTransform(transformOf(m)); },
          decomposeTransform,
          [](const View&, const Values& d) { return composeTransform(d); }};
}

// Changes one part of the decomposed transform, keeping the others.
AnimationChannel transformPartChannel(std::string keyPath, std::function<void(Values&, const Values&)> apply,
                                      std::function<Values(const Values&)> part) {
  // Reading and raw writing stay those of the whole matrix; only the conversions are narrowed to
  // the animated part.
  AnimationChannel channel = transformChannel();
  channel.name = std::move(keyPath);
  channel.decode = [part](const Values& raw) { return part(decomposeTransform(raw)); };
  channel.encode = [apply](const View& v, const Values& animated) {
    // The parts that are not animated come from the view's matrix at the time of each write, not
    // from the start of the animation.
    Values d = decomposeTransform(matrixOf(v.transform()));
    apply(d, animated);
    return composeTransform(d);
  };
  return channel;
}

AnimationChannel alphaChannel(std::string name) {
  return plain(
      std::move(name), [](const View& v) { return Values{v.alpha()}; },
      [](View& v, const Values& a) { v.setAlpha(a[0]); });
}

AnimationChannel positionChannel(std::string name, int axis) {
  AnimationChannel channel = plain(
      std::move(name),
      [](const View& v) {
        const Point c = v.center();
        return Values{c.x, c.y};
      },
      [](View& v, const Values& c) { v.setCenter({c[0], c[1]}); });
  // Axis 0 is x and 1 is y; a negative axis leaves the conversions as they are and animates both
  // coordinates.
  if (axis >= 0) {
    channel.decode = [axis](const Values& raw) { return Values{raw[static_cast<std::size_t>(axis)]}; };
    channel.encode = [axis](const View& v, const Values& animated) {
      // The raw setter needs a full point, so the other coordinate is filled in from the view:
      // axis 1 with center (10, 20) and animated value 35 writes (10, 35).
      const Point c = v.center();
      Values raw{c.x, c.y};
      raw[static_cast<std::size_t>(axis)] = animated[0];
      return raw;
    };
  }
  return channel;
}

}  // namespace

const std::vector<AnimationChannel>& AnimationChannel::blockChannels() {
  static const std::vector<AnimationChannel> channels = {
      frameChannel(),
      alphaChannel("alpha"),
      transformChannel(),
      plain(
          "bounds.origin",
          [](const View& v) {
            const Point o = v.bounds().origin;
            return Values{o.x, o.y};
          },
          [](View& v, const Values& o) { v.setBounds({{o[0], o[1]}, v.bounds().size}); },
          [](const View& v) { return !isScrollView(v); }),
      plain(
          "contentOffset",
          [](const View& v) {
            // The cast is unchecked, here and in the inset channel, so appliesTo must have
            // accepted the view before any read or write.
            const Point o = static_cast<const ScrollView&>(v).contentOffset();
            return Values{o.x, o.y};
          },
          [](View& v, const Values& o) { static_cast<ScrollView&>(v).setContentOffset({o[0], o[1]}); }, isScrollView),
      plain(
          "contentInset",
          [](const View& v) {
            const EdgeInsets i = static_cast<const ScrollView&>(v).contentInset();
            return Values{i.top, i.left, i.bottom, i.right};
          },
          [](View& v, const Values& i) { static_cast<ScrollView&>(v).setContentInset({i[0], i[1], i[2], i[3]}); },
          isScrollView),
  };
  return channels;
}

bool AnimationChannel::same(const Values& a, const Values& b) {
  constexpr double kTolerance = 1e-9;
  // Sizes are compared first because std::equal takes only the start of b and would run past the
  // end of a shorter one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return std::abs(x - y) <= kTolerance; });
}

const AnimationChannel* AnimationChannel::forKeyPath(const std::string& keyPath) {
  static const std::vector<AnimationChannel> channels = {
      positionChannel("position", -1),
      positionChannel("position.x", 0),
      positionChannel("position.y", 1),
      alphaChannel("opacity"),
      transformChannel(),
      transformPartChannel(
          "transform.rotation", [](Values& d, const Values& a) { d[0] = a[0]; },
          [](const Values& d) { return Values{d[0]}; }),
      transformPartChannel(
          "transform.scale",
          [](Values& d, const Values& a) {
            // One number drives both axes, while reading reports the x scale alone.
            d[1] = a[0];
            d[2] = a[0];
          },
          [](const Values& d) { return Values{d[1]}; }),
  };
  for (const auto& channel : channels) {
    if (channel.name == keyPath) {
      return &channel;
    }
  }
  return nullptr;
}

}  // namespace ui
