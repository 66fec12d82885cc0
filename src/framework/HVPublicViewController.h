#pragma once
#include <memory>

#include "framework/HVBasePublicViewController.h"
#include "framework/HVComponentViewBaseModel.h"

namespace hv {
class HVBaseComponentView;

// The container the router pushes for almost every screen: it hosts the body the component factory picks for
// its element, under a bar with the body's buttons or the component's title.
class HVPublicViewController : public HVBasePublicViewController {
 public:
  explicit HVPublicViewController(std::shared_ptr<HVComponentViewBaseModel> publicModel);

  const std::shared_ptr<HVComponentViewBaseModel>& publicModel() const { return publicModel_; }
  HVBaseComponentView* componentView() const { return componentView_; }

  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 protected:
  void loadComponent() override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override { return topBarModel_; }
  std::string getTopNavigationTitle() override;
  void topNavBarButtonClick(ui::View* button) override;

 private:
  std::shared_ptr<HVComponentViewBaseModel> publicModel_;
  HVBaseComponentView* componentView_ = nullptr;
  std::shared_ptr<HVModuleModel> topBarModel_;
};

}  // namespace hv
