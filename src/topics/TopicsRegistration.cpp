#include "topics/TopicsRegistration.h"

namespace hv {

void registerTopicsScreens() {}

}  // namespace hv
