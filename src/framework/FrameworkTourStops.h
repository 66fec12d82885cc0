#pragma once

namespace hv {

// The framework's stops of the demo tour: every tab, a pushed screen dragged halfway back.
void addFrameworkTourStops();
// The custom page, image-text list and secondary navigation pages of the site's layout (stops 120 on).
void addCustomPageTourStops();

}  // namespace hv
