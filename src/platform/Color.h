#pragma once
#include <QColor>
#include <memory>
#include <optional>
#include <string_view>

#include "core/HVColor.h"

namespace ui {

class Image;

// A colour with alpha, or a pattern made by tiling an image.
class Color {
 public:
  Color() = default;  // clear
  Color(double red, double green, double blue, double alpha = 1.0);
  static Color fromRGB255(int red, int green, int blue, double alpha = 1.0);
  static Color fromWhite(double white, double alpha = 1.0);
  static Color fromQColor(const QColor& color);
  static Color fromHVColor(const hv::HVColor& color);
  // Six hex digits after an optional "#" or "0X"; anything else is black (the core's rule).
  static Color fromHexString(std::string_view text);
  // The skin colour of a key of the colour table; black when missing.
  static Color skin(std::string_view key);
  // Colour names as font tags use them ("red", "blue", ...), case-insensitive.
  static std::optional<Color> named(std::string_view name);
  static Color patternImage(const Image& image);

  static Color clear() { return {}; }
  static Color white() { return {1, 1, 1}; }
  static Color black() { return {0, 0, 0}; }
  static Color gray() { return {0.5, 0.5, 0.5}; }
  static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3}; }
  static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3}; }
  static Color red() { return {1, 0, 0}; }
  static Color green() { return {0, 1, 0}; }
  static Color blue() { return {0, 0, 1}; }
  static Color yellow() { return {1, 1, 0}; }
  static Color orange() { return {1, 0.5, 0}; }

  Color withAlpha(double alpha) const;
  double alpha() const { return color_.alphaF(); }
  bool isClear() const { return !pattern_ && color_.alpha() == 0; }
  const Image* pattern() const { return pattern_.get(); }
  QColor toQColor() const { return color_; }

  friend bool operator==(const Color& a, const Color& b);

 private:
  QColor color_{0, 0, 0, 0};
  std::shared_ptr<const Image> pattern_;
};

}  // namespace ui
