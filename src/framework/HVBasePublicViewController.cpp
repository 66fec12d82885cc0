/*
 * Loads the background, the body and then a top bar that always has a back button, filled from
 * virtual hooks. The title is stored while the bar loads, so page begin and end are reported under
 * the same name.
 */
#include "framework/HVBasePublicViewController.h"

#include "core/HVAnalytics.h"
#include "framework/HVTopNavigationView.h"

namespace hv {

void HVBasePublicViewController::loadView() {
  HVBaseViewController::loadView();
  loadComponent();
  loadTopNavView();
}

void HVBasePublicViewController::loadTopNavView() {
  auto model = getTopBarButtonModel();
  auto* bar = new HVTopNavigationView();
  view()->addSubview(bar);
  topTitle_ = getTopNavigationTitle();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  bar->setupInitAndNeedBackButton(
      true,
      [this, weak](ui::View* button) {
        // A tap that arrives after the controller is gone finds the weak pointer empty and is
        // dropped.
        if (weak.lock()) topNavBarButtonClick(button);
      },
      model, topTitle_);
}

void HVBasePublicViewController::viewWillAppear(bool animated) {
  HVBaseViewController::viewWillAppear(animated);
  HVAnalytics::instance().beginPage(topTitle_);
}

void HVBasePublicViewController::viewDidDisappear(bool animated) {
  HVBaseViewController::viewDidDisappear(animated);
  HVAnalytics::instance().endPage(topTitle_);
}

}  // namespace hv
