#include "composer/ComposerRegistration.h"

#include "composer/photos/HVPhotoPickerTour.h"

namespace hv {

void registerComposerScreens() { addPhotoPickerTourStops(); }

}  // namespace hv
