#pragma once
#include <QPointer>
#include <memory>
#include <string>

#include "account/user/HVUserCentCellComponentView.h"
#include "framework/HVBaseCustomViewController.h"
#include "framework/HVRouteTargets.h"

namespace hv {


// The screen around one member's centre: the centre rendering under the bar, whose title and right-hand button
// it takes. The rendering loads itself each time the screen appears.
class HVUserCentViewController : public HVBaseCustomViewController {
 public:
  explicit HVUserCentViewController(const route::UserCent& args);
  ~HVUserCentViewController() override;

  void viewWillAppear(bool animated) override;
  HVUserCentCellComponentView* userCentCellComponentView() const { return userCentCellComponentView_.data(); }

 protected:
  void loadComponent() override;
  void topNavBarButtonClick(ui::View* button) override;

 private:
  std::string userId_;
  // Gone with the screen's view once added to it.
  QPointer<HVUserCentCellComponentView> userCentCellComponentView_;
};

}  // namespace hv
