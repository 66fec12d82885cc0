#pragma once

namespace hv {

// Registers this layer's screens with HVScreenRegistry and its demo tour stops with ui::testing::TourStops.
// Called once by the app at start.
void registerLiveScreens();

}  // namespace hv
