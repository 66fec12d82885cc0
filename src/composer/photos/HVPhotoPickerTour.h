#pragma once

namespace hv {

// Tour stops of the photo picker: the grid with its badge, the group list, the preview, the crop and the camera.
void addPhotoPickerTourStops();
// Points the photo library at the tour's own drawn pictures (made on first use).
void useTourPhotoLibrary();

}  // namespace hv
