#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ui {

class View;

// One animatable property of a view. Values are read and restored in their raw form (a transform's matrix) and
// interpolated in their animation form (a transform's rotation, scales and translation).
struct AnimationChannel {
  using Values = std::vector<double>;

  std::string name;
  std::function<bool(const View&)> appliesTo;
  std::function<Values(const View&)> read;
  std::function<void(View&, const Values&)> writeRaw;
  std::function<Values(const Values& raw)> decode;
  std::function<Values(const View&, const Values& animated)> encode;

  void write(View& view, const Values& animated) const { writeRaw(view, encode(view, animated)); }

  // The properties a block animation watches.
  static const std::vector<AnimationChannel>& blockChannels();
  // Equal but for rounding: a value read back as it was written.
  static bool same(const Values& a, const Values& b);
  // A key path of a key-frame animation; nullptr when unknown.
  static const AnimationChannel* forKeyPath(const std::string& keyPath);
};

}  // namespace ui
