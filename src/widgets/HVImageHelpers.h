#pragma once
#include <string_view>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

namespace ui {
class View;
}

namespace hv {

// A picture the app ships, by its full file name (no folder); null when there is none.
ui::Image bundleImageImageName(std::string_view name);
// The shipped picture taken at scale 2 and stretched from its middle (caps of half its size, whole points).
ui::Image stretchableImageWithImage(std::string_view name);
// The picture at its own size stretched from its middle (caps of half its size): however wide or tall it is
// drawn, its corners and ends keep their own pixels.
ui::Image stretchedFromMiddle(std::string_view name);
// A new picture of exactly that size at scale 1 with the image drawn to fill it; null for an empty size.
ui::Image imageWithImageScaledToSize(const ui::Image& image, ui::Size size);
// The picture narrowed to maxWidth, keeping its proportions, when it is wider; else the same picture.
ui::Image scaleImageSmall(const ui::Image& image, double maxWidth);
ui::Image HVGetImageWithColor(const ui::Color& color);
// The like buttons' pop: scale 0.1, then 1, then the given scale, under the key "SHOW".
void HVShowBigAnimationWithScale(ui::View& view, double scale);

}  // namespace hv
