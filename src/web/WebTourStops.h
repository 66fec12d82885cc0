#pragma once

namespace hv {

// The web pages' stops of the demo tour (800 to 849).
void addWebTourStops();

}  // namespace hv
