#pragma once

namespace hv {

// The demo tour's stops for the topic lists and board lists.
void addTopicsTourStops();

}  // namespace hv
