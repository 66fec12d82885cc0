#pragma once

namespace hv {

// The demo tour's stops for the picture wall in both styles and the big-photo rows.
void addWallTourStops();

}  // namespace hv
