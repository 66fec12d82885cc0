/*
 * Builds one of two member-centre views in the constructor and keeps it until loadComponent adds
 * it to the screen. loadView then lifts the full page to the front, and appearances are passed on
 * to whichever view exists. The constructor sets one of the two guarded pointers and leaves the
 * other null, so rendering() finds the chosen view by testing them in turn.
 */
#include "account/user/HVUserCentViewController.h"

#include <cmath>

#include "platform/Screen.h"

namespace hv {

HVUserCentViewController::HVUserCentViewController(const route::UserCent& args) : userId_(args.userId.value_or("")) {
  // Without a configModel the back button is on even when needBackBtn is false.
  setNeedBackBtn(args.needBackBtn || !args.configModel);
  const ui::Rect screen = ui::Screen::main().bounds();
  if (args.style == "style1") {
    userCentComponentView_ = new HVUserCentComponentView(screen);
    userCentComponentView_->setUserId(userId_);
    userCentComponentView_->setNeedBackBtn(needBackBtn());
    userCentComponentView_->loadView();
    return;
  }
  userCentCellComponentView_ = new HVUserCentCellComponentView(
      ui::Rect{0, kBarHeight, std::round(screen.width()), screen.height() - kBarHeight});
  auto element = args.element ? args.element : std::make_shared<HVComponentViewBaseModel>();
  element->uid = userId_;
  userCentCellComponentView_->setComponetElement(element);
  setConfigModel(userCentCellComponentView_->getTopBarButtonModel());
}

HVUserCentViewController::~HVUserCentViewController() {
  // Built before the view: never shown, it has no parent to take it.
  if (auto* shown = rendering(); shown && !shown->superview()) delete shown;
}

HVUserCentBase* HVUserCentViewController::rendering() const {
  // A guarded pointer turns null when its view is destroyed, so the result can be null and callers
  // test it.
  if (userCentComponentView_) return userCentComponentView_.data();
  return userCentCellComponentView_.data();
}

void HVUserCentViewController::loadComponent() {
  if (auto* shown = rendering()) view()->addSubview(shown);
}

// The full page draws its own bar: the container's, built after the body and without buttons, goes under it.
void HVUserCentViewController::loadView() {
  HVBaseCustomViewController::loadView();
  if (userCentComponentView_) view()->bringSubviewToFront(userCentComponentView_);
}

void HVUserCentViewController::viewWillAppear(bool animated) {
  HVBaseCustomViewController::viewWillAppear(animated);
  if (auto* shown = rendering()) shown->viewWillAppear(animated);
}

void HVUserCentViewController::topNavBarButtonClick(ui::View* button) {
  // The full page leaves this pointer null, so a bar tap does nothing there.
  if (userCentCellComponentView_) userCentCellComponentView_->topNavBarButtonClick(button);
}

}  // namespace hv
