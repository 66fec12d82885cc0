/*
 * Registers a factory that turns the gallery's route arguments, its picture addresses and starting
 * position, into a new preview controller, then adds the widgets' tour stops.
 */
#include "framework/WidgetsRegistration.h"

#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "widgets/HVImagePreviewViewController.h"
#include "widgets/WidgetsTourStops.h"

namespace hv {

void registerWidgetsScreens() {
  HVScreenRegistry::shared().registerController<route::ImagePreview>(
      "HVImagePreviewViewController", [](const route::ImagePreview& args) {
        return std::make_shared<HVImagePreviewViewController>(args.urls, args.currentPosition);
      });
  addWidgetsTourStops();
}

}  // namespace hv
