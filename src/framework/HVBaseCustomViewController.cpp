/*
 * Builds a module page in a fixed order, background root, then body, then top bar, so the bar lies
 * over the body and can ask it for buttons. The bar's title is read back once and names the page
 * in both analytics calls.
 */
#include "framework/HVBaseCustomViewController.h"

#include "core/HVAnalytics.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Screen.h"

namespace hv {

void HVBaseCustomViewController::loadView() {
  HVBaseViewController::loadView();
  loadComponent();
  loadTopNavView();
}

void HVBaseCustomViewController::loadTopNavView() {
  topNavigationView_ = new HVTopNavigationView();
  view()->addSubview(topNavigationView_);
  // A configured module wins; the hook is asked only when none was set.
  auto model = configModel_ ? configModel_ : getTopBarButtonModel();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  topNavigationView_->setupInitAndNeedBackButton(
      needBackBtn_,
      [this, weak](ui::View* button) {
        if (weak.lock()) topNavBarButtonClick(button);
      },
      model, std::nullopt);
  topTitle_ = topNavigationView_->topTitle();
}

void HVBaseCustomViewController::setTopNavigationTitle(const std::string& title) {
  if (topNavigationView_) topNavigationView_->setTitle(title);
}

ui::Rect HVBaseCustomViewController::bodyFrame() const {
  const ui::Rect screen = ui::Screen::main().bounds();
  // On a 568-point-high screen the body gets 504 points with a back button and 454 on a tab page.
  return {0, kBarHeight, screen.width(), screen.height() - kBarHeight - (needBackBtn_ ? 0 : kTabAllowance)};
}

void HVBaseCustomViewController::viewWillAppear(bool animated) {
  HVBaseViewController::viewWillAppear(animated);
  HVAnalytics::instance().beginPage(topTitle_);
}

void HVBaseCustomViewController::viewDidDisappear(bool animated) {
  HVBaseViewController::viewDidDisappear(animated);
  HVAnalytics::instance().endPage(topTitle_);
}

}  // namespace hv
