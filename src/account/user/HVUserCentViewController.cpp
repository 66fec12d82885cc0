#include "account/user/HVUserCentViewController.h"

#include "account/user/HVUserCentCellComponentView.h"
#include <cmath>

#include "platform/Screen.h"

namespace hv {

HVUserCentViewController::HVUserCentViewController(const route::UserCent& args) : userId_(args.userId.value_or("")) {
  setNeedBackBtn(args.needBackBtn || !args.configModel);
  const ui::Rect screen = ui::Screen::main().bounds();
  userCentCellComponentView_ = new HVUserCentCellComponentView(
      ui::Rect{0, kBarHeight, std::round(screen.width()), screen.height() - kBarHeight});
  auto element = args.element ? args.element : std::make_shared<HVComponentViewBaseModel>();
  element->uid = userId_;
  userCentCellComponentView_->setComponetElement(element);
  setConfigModel(userCentCellComponentView_->getTopBarButtonModel());
}

HVUserCentViewController::~HVUserCentViewController() {
  // Built before the view: never shown, it has no parent to take it.
  if (userCentCellComponentView_ && !userCentCellComponentView_->superview()) delete userCentCellComponentView_.data();
}

void HVUserCentViewController::loadComponent() { view()->addSubview(userCentCellComponentView_); }

void HVUserCentViewController::viewWillAppear(bool animated) {
  HVBaseCustomViewController::viewWillAppear(animated);
  if (userCentCellComponentView_) userCentCellComponentView_->viewWillAppear(animated);
}

void HVUserCentViewController::topNavBarButtonClick(ui::View* button) {
  if (userCentCellComponentView_) userCentCellComponentView_->topNavBarButtonClick(button);
}

}  // namespace hv
