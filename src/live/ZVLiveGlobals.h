#pragma once
// The live screens' colours (their own table, "ZVSkinColor"), their two font sizes by screen width, their
// share addresses and times, and their blurred covers.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Image.h"

namespace hv {

ui::Color ZVSkinColorWithKeyWord(std::string_view key);
// The screen's width in points.
double ZVScreenWidth();
// `narrow` on a 320-point-wide screen, `wide` on any other.
double ZVFontSize(double narrow, double wide);
// A page to share with the site key added to its query, percent-encoded.
std::string ZVShareUrlWithForumKey(const std::string& page);
// Seconds since 1970 as local time, in a strftime format ("%m-%d %H:%M").
std::string ZVLocalTimeText(std::int64_t seconds, const char* format);
// The picture through JPEG at quality 0.3, then blurred with that radius in pixels over a canvas grown by the
// blur's spread on every side, so its edges fade out. Safe off the main thread.
ui::Image blurryImage(const ui::Image& image, double radius);

}  // namespace hv
