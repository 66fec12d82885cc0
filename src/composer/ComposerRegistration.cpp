#include "composer/ComposerRegistration.h"

namespace hv {

void registerComposerScreens() {}

}  // namespace hv
