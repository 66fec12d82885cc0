/*
 * Connects the web screens to the app at start-up. It sets the app-wide hooks of the web view,
 * then gives the screen registry a factory for each screen under a text name, so that code opening
 * a screen by name needs no header of its class. Bodies are made from a frame alone, while the
 * browser controller is made from a route's arguments.
 */
#include "web/WebRegistration.h"

#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "platform/WebView.h"
#include "web/HVWebAppComponentView.h"
#include "web/HVWebViewController.h"
#include "web/WebTourStops.h"
#include "web/info/HVInfoReplyListComponentView.h"
#include "web/info/HVInfomationComponentView.h"
#include "web/invite/HVInviteActvityComponentView.h"
#include "web/invite/HVInviteFaceToFaceCompnentView.h"
#include "web/invite/HVMyAwardComponentView.h"
#include "web/report/HVReportingComponentView.h"
#include "web/scan/HVQRCodeComponentView.h"
#include "web/search/HVSearchTopicListComponentView.h"
#include "widgets/HVJavaScriptPanels.h"

namespace hv {

void registerWebScreens() {
  ui::WebView::registerAppScheme("tessaly");
  ui::WebView::setJavaScriptPanels(
      {[](const std::string& message) { HVJavaScriptPanels::runJavaScriptAlertPanelWithMessage(message); },
       [](const std::string& message, std::function<bool()> pageOpen) {
         // Unlike the alert, the confirm has to return an answer to the page, so it is given a
         // bound and the check whether the page is still open.
         return HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage(message, HVJavaScriptPanels::kConfirmBound,
                                                                         pageOpen);
       }});
  ui::WebView::setFullScreenHandler([](bool on) {
    // Only entering full screen is recorded. With false the flag keeps its value until
    // HVWebViewController clears it, on popping from doGoBack or in its destructor.
    if (on) HVWebViewController::setIsFull(true);
  });

  auto& registry = HVScreenRegistry::shared();
  registry.registerBody("HVWebAppComponentView", [](const ui::Rect& frame) { return new HVWebAppComponentView(frame); });
  registry.registerBody("HVInfomationComponentView",
                        [](const ui::Rect& frame) { return new HVInfomationComponentView(frame); });
  registry.registerBody("HVInfoReplyListComponentView",
                        [](const ui::Rect& frame) { return new HVInfoReplyListComponentView(frame); });
  registry.registerBody("HVInviteActvityComponentView",
                        [](const ui::Rect& frame) { return new HVInviteActvityComponentView(frame); });
  registry.registerBody("HVInviteFaceToFaceCompnentView",
                        [](const ui::Rect& frame) { return new HVInviteFaceToFaceCompnentView(frame); });
  registry.registerBody("HVMyAwardComponentView",
                        [](const ui::Rect& frame) { return new HVMyAwardComponentView(frame); });
  registry.registerBody("HVQRCodeComponentView",
                        [](const ui::Rect& frame) { return new HVQRCodeComponentView(frame); });
  registry.registerBody("HVReportingComponentView",
                        [](const ui::Rect& frame) { return new HVReportingComponentView(frame); });
  registry.registerBody("HVSearchTopicListComponentView",
                        [](const ui::Rect& frame) { return new HVSearchTopicListComponentView(frame); });
  registry.registerController<route::WebView>("HVWebViewController", [](const route::WebView& args) {
    // Shared ownership is required: openFastImage relies on weak_from_this.
    auto page = std::make_shared<HVWebViewController>(args.url, args.name);
    // The model and the back button setting must be in place before the view loads, because
    // loadView picks the address from the one and works out the body's height from the other.
    page->setComponentModel(args.componentModel);
    page->setConfigModel(args.configModel);
    page->setNeedBackBtn(true);  // a pushed screen, never a tab's root
    return page;
  });
  addWebTourStops();
}

}  // namespace hv
