#pragma once

namespace hv {

// The topic page's stops of the demo tour (500s).
void addTopicTourStops();

}  // namespace hv
