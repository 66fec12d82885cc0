#pragma once

namespace hv {

// The kit's stops of the demo tour: the weather page and its city chooser.
void addKitTourStops();

}  // namespace hv
