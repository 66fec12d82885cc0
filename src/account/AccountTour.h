#pragma once

namespace hv {

// The account screens' stops of the demo tour (700-749).
void addAccountTourStops();

}  // namespace hv
