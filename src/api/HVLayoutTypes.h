#pragma once
// Layout inputs that row models carry for their cells. The api layer has no drawing
// types, so a font is a system-font size and a colour is a skin colour key.

namespace hv {

struct HVPoint {
  double x = 0;
  double y = 0;
};

struct HVFontStyle {
  double pointSize = 0;  // 0: not set
};

// Colour keys a row can name besides the skin colours.
inline constexpr const char* kHVSystemBlueColor = "systemBlue";
inline constexpr const char* kHVTopicTextColor = "fr_forum_text3_content_normal_color";

}  // namespace hv
