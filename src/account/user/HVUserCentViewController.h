#pragma once
#include <memory>
#include <string>

#include "framework/HVBaseCustomViewController.h"
#include "framework/HVRouteTargets.h"

namespace hv {

class HVUserCentCellComponentView;

// The screen around one member's centre: the centre rendering under the bar, whose title and right-hand button
// it takes. The rendering loads itself each time the screen appears.
class HVUserCentViewController : public HVBaseCustomViewController {
 public:
  explicit HVUserCentViewController(const route::UserCent& args);
  ~HVUserCentViewController() override;

  void viewWillAppear(bool animated) override;
  HVUserCentCellComponentView* userCentCellComponentView() const { return userCentCellComponentView_; }

 protected:
  void loadComponent() override;
  void topNavBarButtonClick(ui::View* button) override;

 private:
  std::string userId_;
  HVUserCentCellComponentView* userCentCellComponentView_ = nullptr;
};

}  // namespace hv
