#pragma once

namespace hv {

// The live list with its videos and forecasts (stops 900-949).
void addLiveTourStops();

}  // namespace hv
