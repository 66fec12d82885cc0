#include "live/LiveRegistration.h"

namespace hv {

void registerLiveScreens() {}

}  // namespace hv
