#pragma once
#include "framework/HVBaseCustomViewController.h"

namespace hv {
class HVBaseComponentView;

// The container of a "full" module: the body of the module's first component under the module's bar.
class HVFullPageViewController : public HVBaseCustomViewController {
 public:
  HVBaseComponentView* componentView() const { return componentView_; }

  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 protected:
  void loadComponent() override;

 private:
  HVBaseComponentView* componentView_ = nullptr;
};

}  // namespace hv
