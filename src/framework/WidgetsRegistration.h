#pragma once

namespace hv {

// The shared views' screens the routers open (the image gallery) and their tour stops.
void registerWidgetsScreens();

}  // namespace hv
