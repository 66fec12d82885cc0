#pragma once
#include <memory>
#include <string>

#include "api/HVModuleModel.h"
#include "framework/HVBaseViewController.h"

namespace ui {
class View;
}

namespace hv {

// The container whose top bar comes from what it hosts: the body is built first, then the bar from the body's
// buttons or title. Reports page begin and end under that title.
class HVBasePublicViewController : public HVBaseViewController {
 public:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  const std::string& topTitle() const { return topTitle_; }

 protected:
  virtual void loadComponent() {}
  virtual std::shared_ptr<HVModuleModel> getTopBarButtonModel() { return nullptr; }
  virtual std::string getTopNavigationTitle() { return {}; }
  virtual void topNavBarButtonClick(ui::View* /*button*/) {}

 private:
  void loadTopNavView();

  std::string topTitle_;
};

}  // namespace hv
