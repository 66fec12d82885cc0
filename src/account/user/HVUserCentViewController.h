#pragma once
#include <QPointer>
#include <memory>
#include <string>

#include "account/user/HVUserCentCellComponentView.h"
#include "account/user/HVUserCentComponentView.h"
#include "framework/HVBaseCustomViewController.h"
#include "framework/HVRouteTargets.h"

namespace hv {

// The screen around one member's centre, in one of two renderings chosen once by the style: "style1" the full
// page with its own bar over the screen's; any other the centre under the bar, whose title and right-hand
// button it takes. The rendering loads itself each time the screen appears.
class HVUserCentViewController : public HVBaseCustomViewController {
 public:
  explicit HVUserCentViewController(const route::UserCent& args);
  ~HVUserCentViewController() override;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  HVUserCentCellComponentView* userCentCellComponentView() const { return userCentCellComponentView_.data(); }
  HVUserCentComponentView* userCentComponentView() const { return userCentComponentView_.data(); }

 protected:
  void loadComponent() override;
  void topNavBarButtonClick(ui::View* button) override;

 private:
  HVUserCentBase* rendering() const;

  std::string userId_;
  // Each is gone with the screen's view once added to it.
  QPointer<HVUserCentCellComponentView> userCentCellComponentView_;
  QPointer<HVUserCentComponentView> userCentComponentView_;
};

}  // namespace hv
