#pragma once
#include <map>
#include <memory>

#include "api/HVComponentModel.h"
#include "api/HVModuleModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "framework/HVBaseCustomViewController.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVConfigService;

// The body of a custom page: the module's rows of layout blocks in a list, loaded first from the stored copy
// of the last reply, then from the site. Each load asks one of the two, chosen when it is queued; results apply
// in the order the loads started; a load that yields nothing keeps the rows shown and the configuration as it is.
class HVCustomComponentView : public HVBaseComponentView,
                              public PullTableViewDelegate,
                              public ui::TableViewDataSource,
                              public HVPullRefreshViewDelegate {
  Q_OBJECT
 public:
  static constexpr double kSecondLoadDelay = 0.2;

  explicit HVCustomComponentView(const ui::Rect& frame);
  ~HVCustomComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  // The delayed second step of the opening: a quiet refresh over rows already shown, else with the header.
  void reloadTableView();

  void pullRefreshViewDidTriggerRefresh(ui::View& sender) override;
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override {}
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  int numberOfRowsInSection(ui::TableView&, int) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  HVPullTableView* tableView() const { return tableView_; }
  const HVComponentList& componentList() const { return componentList_; }
  const std::shared_ptr<HVModuleModel>& moduleModel() const { return moduleModel_; }
  bool isCache() const { return isCache_; }

 private:
  void finishLoad(int load, std::shared_ptr<HVComponentList> rows);
  void apply(const std::shared_ptr<HVComponentList>& rows);
  std::shared_ptr<HVComponentModel> rowAt(int index) const;

  HVPullTableView* tableView_ = nullptr;
  HVComponentList componentList_;
  std::shared_ptr<HVConfigService> configService_;
  std::shared_ptr<HVModuleModel> moduleModel_;
  bool isCache_ = true;
  int loadsStarted_ = 0;
  int loadsApplied_ = 0;
  std::map<int, std::shared_ptr<HVComponentList>> arrived_;
  HVOwner owner_;
};

// A module of layout blocks under its top bar.
class HVCustomViewController : public HVBaseCustomViewController {
 public:
  HVCustomComponentView* customComponentView() const { return customComponentView_; }

 protected:
  void loadComponent() override;

 private:
  HVCustomComponentView* customComponentView_ = nullptr;
};

}  // namespace hv
