/*
 * Hosts one component body under the navigation bar and passes the controller's life cycle on to
 * it. loadComponent builds the body from the model and caches its bar buttons; from then on
 * appearance events and bar clicks go to that body. Each appearance override runs the base class
 * first, and the null checks cover calls that arrive before the body exists.
 */
#include "framework/HVPublicViewController.h"

#include <cmath>

#include "framework/HVBaseComponentView.h"
#include "framework/HVComponentViewHelper.h"
#include "platform/Screen.h"

namespace hv {

HVPublicViewController::HVPublicViewController(std::shared_ptr<HVComponentViewBaseModel> publicModel)
    : publicModel_(std::move(publicModel)) {}

void HVPublicViewController::loadComponent() {
  const ui::Rect screen = ui::Screen::main().bounds();
  componentView_ = HVComponentViewHelper::getComponentViewWith(
      publicModel_.get(), {0, kBarHeight, std::round(screen.width()), screen.height() - kBarHeight});
  // The body gets its controller before its element, so it can already reach the controller while
  // handling the element. shared_from_this needs a shared_ptr owner, so this cannot run from the
  // constructor.
  componentView_->setParentViewController(shared_from_this());
  componentView_->setComponetElement(publicModel_);
  topBarModel_ = componentView_->getTopBarButtonModel();
  view()->addSubview(componentView_);
}

// A missing model, inner model or title each gives an empty string.
std::string HVPublicViewController::getTopNavigationTitle() {
  return publicModel_ && publicModel_->model ? publicModel_->model->title.value_or("") : "";
}

void HVPublicViewController::topNavBarButtonClick(ui::View* button) {
  if (componentView_) componentView_->topNavBarButtonClick(button);
}

void HVPublicViewController::viewWillAppear(bool animated) {
  HVBasePublicViewController::viewWillAppear(animated);
  if (componentView_) componentView_->viewWillAppear(animated);
}

void HVPublicViewController::viewDidAppear(bool animated) {
  HVBasePublicViewController::viewDidAppear(animated);
  if (componentView_) componentView_->viewDidAppear(animated);
}

void HVPublicViewController::viewWillDisappear(bool animated) {
  HVBasePublicViewController::viewWillDisappear(animated);
  if (componentView_) componentView_->viewWillDisappear(animated);
}

void HVPublicViewController::viewDidDisappear(bool animated) {
  HVBasePublicViewController::viewDidDisappear(animated);
  if (componentView_) componentView_->viewDidDisappear(animated);
}

}  // namespace hv
