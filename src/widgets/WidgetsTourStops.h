#pragma once

namespace hv {

// The demo tour's stops for the shared views: a pull table of the site's topics, a picture wall and a preview.
void addWidgetsTourStops();

}  // namespace hv
