#pragma once
#include "platform/Color.h"

namespace hv {

// The composer's text colour, shared by its fields, bars and pickers.
inline ui::Color publishInkColor() { return ui::Color::fromHexString("333333"); }

}  // namespace hv
