#pragma once

namespace hv {

// Tour stops showing every kind of topic page row in its cell, from the site's topics.
void addTopicCellsTourStops();

}  // namespace hv
