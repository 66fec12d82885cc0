/*
 * Fills the shared screen registry with module containers and component bodies, each under a
 * string name, then adds the framework and custom-page tour stops. Containers are built from
 * route::Module arguments, bodies from a frame alone. HVBottomTabBarController asks for its tab
 * pages by the same container names, so a name changed here must change there too.
 */
#include "framework/FrameworkRegistration.h"

#include "framework/FrameworkTourStops.h"
#include "framework/HVCustomComponentView.h"
#include "framework/HVFullPageViewController.h"
#include "framework/HVImageTextListView.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVSecondaryNavViewController.h"
#include "framework/HVSquareComponentView.h"

namespace hv {

namespace {

template <class Container>
void registerModuleContainer(const std::string& name) {
  HVScreenRegistry::shared().registerController<route::Module>(name, [](const route::Module& args) {
    auto container = std::make_shared<Container>();
    // Both values go in before the container is handed out, because HVBaseCustomViewController
    // reads them while its view loads, for the bar's content and the body's height.
    container->setConfigModel(args.configModel);
    container->setNeedBackBtn(args.needBackBtn);
    return container;
  });
}

}  // namespace

void registerFrameworkScreens() {
  registerModuleContainer<HVFullPageViewController>("HVFullPageViewController");
  registerModuleContainer<HVSecondaryNavViewController>("HVSecondaryNavViewController");
  registerModuleContainer<HVCustomViewController>("HVCustomViewController");
  registerModuleContainer<HVImageTextListViewController>("HVImageTextListViewController");
  auto& registry = HVScreenRegistry::shared();
  registry.registerBody("HVSquareComponentView",
                        [](const ui::Rect& frame) { return new HVSquareComponentView(frame); });
  registry.registerBody("HVCustomComponentView",
                        [](const ui::Rect& frame) { return new HVCustomComponentView(frame); });
  registry.registerBody("HVImageTextListView", [](const ui::Rect& frame) { return new HVImageTextListView(frame); });
  addFrameworkTourStops();
  addCustomPageTourStops();
}

}  // namespace hv
