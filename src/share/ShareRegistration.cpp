/*
 * Installs the share kit, then adds the share tour stops.
 */
#include "share/ShareRegistration.h"

#include "share/HVShareFerrunHelp.h"
#include "share/ShareTourStops.h"

namespace hv {

void registerShareScreens() {
  HVInstallShareKit();
  addShareTourStops();
}

}  // namespace hv
