/*
 * Fills the shared screen registry with the account screens, so that code elsewhere can make one
 * from a string name without knowing its class. Bodies go in as factories that take a frame, whole
 * controllers as factories that take a typed route argument, and sign-in as a bare function. No
 * screen is built here, since a lambda makes its view or controller only when it is called. The
 * tour stops are added at the end.
 */
#include "account/AccountRegistration.h"

#include "account/AccountTour.h"
#include "account/lists/HVFriendListComponentView.h"
#include "account/lists/HVUserListComponentView.h"
#include "account/login/HVLoginComponentView.h"
#include "account/login/HVMobileTestComponentView.h"
#include "account/login/HVRegistComponentView.h"
#include "account/login/HVRegistCompleteViewController.h"
#include "account/platform/HVExotericTerraceViewController.h"
#include "account/platform/HVPlatformBindComponentView.h"
#include "account/platform/HVPlatformRegistComponentView.h"
#include "account/settings/HVAboutComponentView.h"
#include "account/signin/HVSignInView.h"
#include "account/settings/HVChangePassWordComponentView.h"
#include "account/settings/HVSystemSettingComponentView.h"
#include "account/user/HVUserCentCellComponentView.h"
#include "account/user/HVUserCentViewController.h"
#include "account/user/HVUserProfileComponentView.h"
#include "account/user/HVUserSettingViewController.h"
#include "framework/HVScreenRegistry.h"

namespace hv {

// Has to run before a screen is asked for by name. The strings are the lookup keys, so renaming
// one here breaks the callers that spell it out, as pushFullCentre in the tour does with
// HVUserCentViewController.
void registerAccountScreens() {
  auto& registry = HVScreenRegistry::shared();
  // A body factory returns a plain new view and keeps no pointer to it, so its caller takes the
  // view over.
  registry.registerBody("HVLoginComponentView", [](const ui::Rect& frame) { return new HVLoginComponentView(frame); });
  registry.registerBody("HVMobileTestComponentView",
                        [](const ui::Rect& frame) { return new HVMobileTestComponentView(frame); });
  registry.registerBody("HVRegistComponentView",
                        [](const ui::Rect& frame) { return new HVRegistComponentView(frame); });
  registry.registerBody("HVUserCentCellComponentView",
                        [](const ui::Rect& frame) { return new HVUserCentCellComponentView(frame); });
  registry.registerBody("HVUserProfileComponentView",
                        [](const ui::Rect& frame) { return new HVUserProfileComponentView(frame); });
  registry.registerBody("HVSystemSettingComponentView",
                        [](const ui::Rect& frame) { return new HVSystemSettingComponentView(frame); });
  registry.registerBody("HVChangePassWordComponentView",
                        [](const ui::Rect& frame) { return new HVChangePassWordComponentView(frame); });
  registry.registerBody("HVUserListComponentView",
                        [](const ui::Rect& frame) { return new HVUserListComponentView(frame); });
  registry.registerBody("HVFriendListComponentView",
                        [](const ui::Rect& frame) { return new HVFriendListComponentView(frame); });
  registry.registerBody("HVPlatformBindComponentView",
                        [](const ui::Rect& frame) { return new HVPlatformBindComponentView(frame); });
  registry.registerBody("HVPlatformRegistComponentView",
                        [](const ui::Rect& frame) { return new HVPlatformRegistComponentView(frame); });
  registry.registerBody("HVAboutComponentView", [](const ui::Rect& frame) { return new HVAboutComponentView(frame); });
  // The template argument fixes the route struct a caller has to pass under this name. Controllers
  // come back in a shared_ptr, unlike the bodies above.
  registry.registerController<route::UserCent>("HVUserCentViewController", [](const route::UserCent& args) {
    return std::make_shared<HVUserCentViewController>(args);
  });
  // NoArgs marks a controller that needs nothing from its caller, so the lambda ignores the
  // parameter.
  registry.registerController<route::NoArgs>(
      "HVExotericTerraceViewController",
      [](const route::NoArgs&) { return std::make_shared<HVExotericTerraceViewController>(); });
  registry.registerController<route::UserSetting>("HVUserSettingViewController", [](const route::UserSetting& args) {
    return std::make_shared<HVUserSettingViewController>(args);
  });
  registry.registerController<route::NoArgs>(
      "HVRegistCompleteViewController",
      [](const route::NoArgs&) { return std::make_shared<HVRegistCompleteViewController>(); });
  // Registered as the function itself, not as a factory, because the name stands for something to
  // do and not for a screen to show.
  registry.registerAction("HVSignInView", &HVSignInView::HVSignView);
  addAccountTourStops();
}

}  // namespace hv
