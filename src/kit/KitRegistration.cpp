#include "kit/KitRegistration.h"

#include "kit/TSLLocationManager.h"

namespace hv {

void registerKitScreens() {
  // Before anyone asks the core for positions: its helper binds to the service installed then.
  kit::TSLLocationManager::sharedInstance();
}

}  // namespace hv
