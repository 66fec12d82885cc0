#include "kit/KitRegistration.h"

namespace hv {

void registerKitScreens() {}

}  // namespace hv
