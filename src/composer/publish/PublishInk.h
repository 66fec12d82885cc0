#pragma once
#include <vector>

#include "platform/Color.h"
#include "platform/Image.h"

namespace hv {

// The composer's text colour, shared by its fields, bars and pickers.
inline ui::Color publishInkColor() { return ui::Color::fromHexString("333333"); }

// The speaker's frames, shown in turn over a second while a clip attached to a post plays.
inline std::vector<ui::Image> publishSpeakerFrames() {
  return {ui::Image::named("fr_forum_publish_icons8.png"), ui::Image::named("fr_forum_publish_icons9.png"),
          ui::Image::named("fr_forum_publish_icons10.png"), ui::Image::named("fr_forum_publish_icons11.png")};
}

}  // namespace hv
