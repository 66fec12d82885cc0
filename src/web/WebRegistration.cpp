#include "web/WebRegistration.h"

namespace hv {

void registerWebScreens() {}

}  // namespace hv
