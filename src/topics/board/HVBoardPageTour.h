#pragma once

namespace hv {

// The board page's tour stops (420s): its tabs, the filter bar and the publish menu open.
void addBoardPageTourStops();

}  // namespace hv
