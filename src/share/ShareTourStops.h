#pragma once

namespace hv {

// The share grid over a topic page, the one-key composer with its picture and sites, a site's bind page and
// the bind's success (stops 850-899).
void addShareTourStops();

}  // namespace hv
