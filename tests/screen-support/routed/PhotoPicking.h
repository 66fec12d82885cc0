#pragma once
// The member's hands on the photo picker: the grid on top of the stack, its photos tapped, done pressed.
#include <vector>

#include "composer/photos/HVPhotoAlbumViewController.h"
#include "platform/NavigationController.h"

namespace hvtest {

// The album grid on top of the stack once its push has settled, or null.
hv::HVPhotoAlbumViewController* photoGrid(ui::NavigationController& nav);
// Taps the grid's photos at these indexes (counted from the group's newest, 0 the newest) and then done; answers
// whether every photo was there to tap.
bool pickNewestPhotos(ui::NavigationController& nav, const std::vector<int>& fromNewest, bool pressDone = true);

}  // namespace hvtest
