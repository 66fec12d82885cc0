/*
 * Finds the photo grid on top of the navigation stack and taps its cells, letting the animation
 * clock run on around the screen changes.
 */
#include "screen-support/routed/PhotoPicking.h"

#include "platform/testing/Testing.h"

namespace hvtest {

hv::HVPhotoAlbumViewController* photoGrid(ui::NavigationController& nav) {
  ui::testing::pumpEvents();
  ui::testing::advanceTime(0.6);
  return dynamic_cast<hv::HVPhotoAlbumViewController*>(nav.topViewController());
}

bool pickNewestPhotos(ui::NavigationController& nav, const std::vector<int>& fromNewest, bool pressDone) {
  auto* grid = photoGrid(nav);
  if (!grid) return false;
  const int count = static_cast<int>(grid->assets().size());
  for (int back : fromNewest) {
    const auto& cells = grid->waterFallView()->visibleViews();
    // The newest photo has the highest index: of 10 photos, 0 from the newest is cell 9. A cell
    // that is not currently visible answers false, and earlier taps stay made.
    const auto cell = cells.find(count - 1 - back);
    if (cell == cells.end()) return false;
    ui::testing::tap(cell->second);
  }
  if (pressDone) {
    ui::testing::tap(grid->doneButton());
    ui::testing::advanceTime(0.6);
  }
  return true;
}

}  // namespace hvtest
