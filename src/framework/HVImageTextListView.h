#pragma once
#include <memory>

#include "api/HVModuleModel.h"
#include "framework/HVBaseComponentView.h"
#include "framework/HVBaseCustomViewController.h"
#include "platform/TableViewCell.h"
#include "widgets/HVPullTableView.h"

namespace ui {
class ImageView;
}

namespace hv {

class HVUILabel;

// One component as a row: an optional icon, its title, a one-line subject and a mark at the right end.
class HVImageTextListFlatCell : public ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr double kIconShift = 55;

  HVImageTextListFlatCell();
  // Moves the labels relative to where they are, so a cell is filled once.
  void setImageTextListValuesWithItem(const HVComponentModel& item);

  ui::ImageView* icon() const { return icon_; }
  HVUILabel* titleLabel() const { return titleLabel_; }
  HVUILabel* subjectLabel() const { return subjectLabel_; }

 private:
  ui::ImageView* icon_;
  HVUILabel* titleLabel_;
  HVUILabel* subjectLabel_;
  ui::ImageView* subIcon_;
};

// A module's components as a plain list of 65-point rows; a tap opens the row's component. Nothing is fetched.
class HVImageTextListView : public HVBaseComponentView,
                            public PullTableViewDelegate,
                            public ui::TableViewDataSource,
                            public HVPullRefreshViewDelegate {
  Q_OBJECT
 public:
  static constexpr double kRowHeight = 65;

  explicit HVImageTextListView(const ui::Rect& frame);

  // The element's component names the module by its id.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  // The configuration's own module.
  void setComponetElement(std::shared_ptr<HVModuleModel> module);

  void pullRefreshViewDidTriggerRefresh(ui::View&) override {}
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override {}
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override {
    return kRowHeight;
  }
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  int numberOfRowsInSection(ui::TableView&, int) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

  HVPullTableView* tableView() const { return tableView_; }
  const std::shared_ptr<HVModuleModel>& moduleModel() const { return moduleModel_; }

 private:
  std::shared_ptr<HVComponentModel> itemAt(int index) const;

  HVPullTableView* tableView_ = nullptr;
  std::shared_ptr<HVModuleModel> moduleModel_;
};

// An image-text list module under its top bar.
class HVImageTextListViewController : public HVBaseCustomViewController {
 public:
  void viewDidLoad() override;
  HVImageTextListView* imageTextListView() const { return imageTextListView_; }

 private:
  HVImageTextListView* imageTextListView_ = nullptr;
};

}  // namespace hv
