/*
 * Hosts one component view as the body of a page. When the base controller runs loadComponent, the
 * first component of the configured module goes into an element, a helper makes a view for that
 * element, and the view joins the page. From then on each appearance callback runs the base class
 * first and then passes to that view.
 */
#include "framework/HVFullPageViewController.h"

#include "framework/HVBaseComponentView.h"
#include "framework/HVComponentViewHelper.h"

namespace hv {

void HVFullPageViewController::loadComponent() {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  // Without a configuration or components the model stays unset, yet the element is still created
  // and passed on.
  if (configModel() && !configModel()->componentList.empty()) element->model = configModel()->componentList.front();
  componentView_ = HVComponentViewHelper::getComponentViewWith(element.get(), bodyFrame());
  componentView_->setComponetElement(element);
  view()->addSubview(componentView_);
}

void HVFullPageViewController::viewWillAppear(bool animated) {
  HVBaseCustomViewController::viewWillAppear(animated);
  // The pointer is null until loadComponent has run, so an earlier callback reaches only the base
  // class.
  if (componentView_) componentView_->viewWillAppear(animated);
}

void HVFullPageViewController::viewDidAppear(bool animated) {
  HVBaseCustomViewController::viewDidAppear(animated);
  if (componentView_) componentView_->viewDidAppear(animated);
}

void HVFullPageViewController::viewWillDisappear(bool animated) {
  HVBaseCustomViewController::viewWillDisappear(animated);
  if (componentView_) componentView_->viewWillDisappear(animated);
}

void HVFullPageViewController::viewDidDisappear(bool animated) {
  HVBaseCustomViewController::viewDidDisappear(animated);
  if (componentView_) componentView_->viewDidDisappear(animated);
}

}  // namespace hv
