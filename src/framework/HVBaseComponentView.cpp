/*
 * Keeps the element a body is given and goes back by popping the app-wide navigation stack, which
 * does nothing while no stack is installed.
 */
#include "framework/HVBaseComponentView.h"

#include "framework/HVAppGlobals.h"
#include "platform/NavigationController.h"

namespace hv {

HVBaseComponentView::HVBaseComponentView(const ui::Rect& frame) : ui::View(frame) {}

void HVBaseComponentView::goBack() {
  if (ui::NavigationController* nav = HVAppGlobals::shared().navigationController())
    nav->popViewControllerAnimated(true);
}

void HVBaseComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  element_ = std::move(element);
}

}  // namespace hv
