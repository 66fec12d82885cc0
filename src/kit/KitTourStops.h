#pragma once

namespace hv {

// The kit's stops of the demo tour: the top bar's weather, the weather page and its city chooser, the square
// tab with its banner, and an ad's landing page.
void addKitTourStops();

}  // namespace hv
