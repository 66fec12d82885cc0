#pragma once

namespace hv {

// The framework's stops of the demo tour: every tab, a pushed screen dragged halfway back.
void addFrameworkTourStops();

}  // namespace hv
