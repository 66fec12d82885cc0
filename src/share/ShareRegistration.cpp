#include "share/ShareRegistration.h"

namespace hv {

void registerShareScreens() {}

}  // namespace hv
