/*
 * Registers scripted stops that open the photo picker in several modes and bring it to a state
 * worth showing. Each stop calls startPicker, which switches to the drawn library, pushes a fresh
 * host page and starts the picker. The grid stops then wait in gridOnTop for thumbnails and tap
 * photos through checkNewest. Loads and animations need time, so the steps are separated by
 * pumping and advancing.
 */
#include "composer/photos/HVPhotoPickerTour.h"

#include <filesystem>
#include <memory>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "composer/photos/HVPhotoAlbumViewCell.h"
#include "composer/photos/HVPhotoAlbumViewController.h"
#include "composer/photos/HVPhotoEditViewController.h"
#include "platform/CameraPicker.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "platform/testing/TourStops.h"
#include "widgets/HVImagePreviewView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

}  // namespace

// The tour's own drawn library, made once, in place of the user's pictures.
void useTourPhotoLibrary() {
  // The static runs its initialiser once per process; later calls reuse the folder. The old
  // directory is removed first, so pictures from an earlier run do not mix in.
  static const auto folder = [] {
    const auto path = std::filesystem::temp_directory_path() / "hv-tour-library";
    std::filesystem::remove_all(path);
    ui::testing::PhotoLibraryShape shape;
    shape.rollPhotos = 14;
    shape.pixels = {800, 600};
    return ui::testing::generatePhotoLibrary(path, shape).folder;
  }();
  ui::PhotoLibrary::shared().setFolder(folder);
}

namespace {

// A plain screen the picker returns to, and the picker it keeps; both live until the next stop replaces them.
struct TourPicker {
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  HVPhotoAlbumMangerDelegate delegate;
  // Declared last and so destroyed first, while the host and delegate it was given pointers to
  // still exist.
  std::unique_ptr<HVPhotoAlbumManger> picker;
};

HVPhotoAlbumManger& startPicker(TourContext& t, int mode) {
  // Static because the picker's pages are still on show when a stop returns, so the picker must
  // outlive this call.
  static std::unique_ptr<TourPicker> current;
  useTourPhotoLibrary();
  current = std::make_unique<TourPicker>();
  current->picker = std::make_unique<HVPhotoAlbumManger>(current->host.get(), &current->delegate, 5);
  t.navigation().pushViewController(current->host, false);
  current->picker->startSelectorWithType(mode);
  t.advance(0.6);
  return *current->picker;
}

HVPhotoAlbumViewController* gridOnTop(TourContext& t) {
  // Null when another page is on top; callers then skip their taps.
  auto* grid = dynamic_cast<HVPhotoAlbumViewController*>(t.navigation().topViewController());
  if (!grid) return nullptr;
  // Every shown cell has its thumbnail (or stays grey).
  t.pumpUntil([grid] { return !grid->waterFallView()->visibleViews().empty(); });
  // An empty grid would pass this test at once, which is why the wait for visible cells comes
  // first.
  t.pumpUntil(
      [grid] {
        for (const auto& [index, view] : grid->waterFallView()->visibleViews()) {
          auto* cell = dynamic_cast<HVPhotoAlbumViewCell*>(view);
          if (cell && cell->isLoadingThumbnail()) return false;
        }
        return true;
      },
      15);
  return grid;
}

// Taps backwards from the last index: with 14 photos and a count of 3 these are 13, 12 and 11. An
// index without a visible cell is skipped, so fewer may end up selected.
void checkNewest(HVPhotoAlbumViewController& grid, int count) {
  const auto& cells = grid.waterFallView()->visibleViews();
  const int last = static_cast<int>(grid.assets().size()) - 1;
  for (int i = 0; i < count; ++i) {
    const auto cell = cells.find(last - i);
    if (cell != cells.end()) grid.didSelectCell(*grid.waterFallView(), *cell->second, last - i);
  }
}

}  // namespace

void addPhotoPickerTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(660, "picker-grid", [](TourContext& t) {
    startPicker(t, HVPhotoAlbumManger::Multiple);
    if (auto* grid = gridOnTop(t)) checkNewest(*grid, 3);
    t.advance(0.6);
  });
  stops.add(661, "picker-groups", [](TourContext& t) {
    startPicker(t, HVPhotoAlbumManger::Multiple);
    if (auto* grid = gridOnTop(t)) grid->onclick(HVPhotoAlbumViewController::GroupButton);
    t.advance(0.6);
    // The condition is never true, so this simply pumps for the full 0.8.
    t.pumpUntil([] { return false; }, 0.8);
  });
  stops.add(662, "picker-preview", [](TourContext& t) {
    auto& picker = startPicker(t, HVPhotoAlbumManger::Multiple);
    if (auto* grid = gridOnTop(t)) {
      checkNewest(*grid, 2);
      // Opens the second photo from the end, which is one of the two just tapped, so the preview
      // starts on a checked photo.
      picker.startPreviewWithAssets(grid->assets(), static_cast<int>(grid->assets().size()) - 2);
    }
    t.advance(0.6);
    t.pumpUntil([] { return false; }, 1.0);
  });
  stops.add(663, "picker-crop", [](TourContext& t) {
    startPicker(t, HVPhotoAlbumManger::SquareCrop);
    if (auto* grid = gridOnTop(t)) checkNewest(*grid, 1);
    t.advance(0.6);
    if (auto* crop = dynamic_cast<HVPhotoEditViewController*>(t.navigation().topViewController())) {
      // The content has a width once the picture is in; the double tap waits for that.
      t.pumpUntil([crop] { return crop->imagePreviewView()->contentSize().width > 0; });
      crop->imagePreviewView()->onDoubleClickImage();
    }
    t.advance(0.6);
  });
  stops.add(664, "camera", [](TourContext& t) {
    // The drawn camera source has to be in place before startPicker opens the camera.
    ui::CameraPicker::setSourceFactory([] {
      return std::make_unique<ui::ImageCameraSource>(ui::Image(ui::testing::drawPhoto(42, {720, 960})));
    });
    startPicker(t, HVPhotoAlbumManger::CameraToRoll);
    t.advance(0.6);
    t.pumpUntil([] { return false; }, 0.5);
  });
}

}  // namespace hv
