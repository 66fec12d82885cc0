#include "platform/Color.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/HVGlobal.h"
#include "platform/Image.h"

namespace ui {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

Color::Color(double red, double green, double blue, double alpha)
    : color_(QColor::fromRgbF(static_cast<float>(clamp01(red)), static_cast<float>(clamp01(green)),
                              static_cast<float>(clamp01(blue)), static_cast<float>(clamp01(alpha)))) {}

Color Color::fromRGB255(int red, int green, int blue, double alpha) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::fromWhite(double white, double alpha) { return {white, white, white, alpha}; }

Color Color::fromQColor(const QColor& color) {
  Color c;
  c.color_ = color.toRgb();
  return c;
}

Color Color::fromHVColor(const hv::HVColor& color) { return {color.red, color.green, color.blue, color.alpha}; }

Color Color::fromHexString(std::string_view text) { return fromHVColor(hv::colorWithHexString(text)); }

Color Color::skin(std::string_view key) { return fromHVColor(hv::HVSkinColorWithKeyWord(key)); }

std::optional<Color> Color::named(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "clear") return clear();
  const auto qname = QString::fromStdString(lower);
  if (lower.empty() || lower.starts_with('#') || !QColor::isValidColorName(qname)) return std::nullopt;
  return fromQColor(QColor::fromString(qname));
}

Color Color::patternImage(const Image& image) {
  Color c = white();
  c.pattern_ = std::make_shared<const Image>(image);
  return c;
}

Color Color::withAlpha(double alpha) const {
  Color c = *this;
  c.color_.setAlphaF(static_cast<float>(clamp01(alpha)));
  return c;
}

bool operator==(const Color& a, const Color& b) { return a.color_ == b.color_ && a.pattern_ == b.pattern_; }

}  // namespace ui
