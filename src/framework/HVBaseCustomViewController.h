#pragma once
#include <memory>
#include <string>

#include "api/HVModuleModel.h"
#include "framework/HVBaseViewController.h"

namespace ui {
class View;
}

namespace hv {
class HVTopNavigationView;

// Base of the module containers: one configured module under a bar with the module's own buttons. A tab page
// (needBackBtn off) is 50 points shorter, for the bottom bar.
class HVBaseCustomViewController : public HVBaseViewController {
 public:
  static constexpr double kTabAllowance = 50;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  bool needBackBtn() const { return needBackBtn_; }
  void setNeedBackBtn(bool need) { needBackBtn_ = need; }
  const std::shared_ptr<HVModuleModel>& configModel() const { return configModel_; }
  void setConfigModel(std::shared_ptr<HVModuleModel> module) { configModel_ = std::move(module); }
  const std::string& topTitle() const { return topTitle_; }
  HVTopNavigationView* topNavigationView() const { return topNavigationView_; }

  void setTopNavigationTitle(const std::string& title);

 protected:
  virtual void loadTopNavView();
  virtual std::shared_ptr<HVModuleModel> getTopBarButtonModel() { return nullptr; }
  virtual void loadComponent() {}
  virtual void topNavBarButtonClick(ui::View* /*button*/) {}
  // The body's area: below the bar, above the bottom bar on a tab page.
  ui::Rect bodyFrame() const;

 private:
  bool needBackBtn_ = true;
  std::shared_ptr<HVModuleModel> configModel_;
  std::string topTitle_;
  HVTopNavigationView* topNavigationView_ = nullptr;
};

}  // namespace hv
