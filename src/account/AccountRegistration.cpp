#include "account/AccountRegistration.h"

namespace hv {

void registerAccountScreens() {}

}  // namespace hv
