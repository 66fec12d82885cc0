#pragma once

namespace hv {

// The launch's stop of the demo tour: the splash over the first tab.
void addAppTourStops();

}  // namespace hv
