/*
 * Sets up the composer at registration: it runs HVPublishDraft's install, gives the shared screen
 * registry a factory for each of two controllers, then adds the composer's and the photo picker's
 * tour stops.
 */
#include "composer/ComposerRegistration.h"

#include "composer/HVPublishDraft.h"
#include "composer/drafts/HVDraftBoxViewController.h"
#include "composer/photos/HVPhotoPickerTour.h"
#include "composer/publish/ComposerTour.h"
#include "composer/publish/NewPublishViewController.h"
#include "framework/HVScreenRegistry.h"

namespace hv {

void registerComposerScreens() {
  HVPublishDraft::install();
  auto& registry = HVScreenRegistry::shared();
  // The factory hands the route's arguments to the controller; the draft box below takes none.
  registry.registerController<route::Publish>(
      "NewPublishViewController", [](const route::Publish& args) { return std::make_shared<NewPublishViewController>(args); });
  registry.registerController<route::NoArgs>(
      "HVDraftBoxViewController", [](const route::NoArgs&) { return std::make_shared<HVDraftBoxViewController>(); });
  addComposerTourStops();
  addPhotoPickerTourStops();
}

}  // namespace hv
