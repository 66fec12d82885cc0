#pragma once

namespace hv {

// Registers the list screens of this layer with the screen registry, and their tour stops.
void registerTopicsScreens();

}  // namespace hv
