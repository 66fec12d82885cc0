#pragma once

namespace hv {

// The portal list's tour stops (440s): a module in the flat, card and feed styles.
void addPortalTourStops();

}  // namespace hv
