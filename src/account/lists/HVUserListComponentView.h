#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/HVUserListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// One member of a user list: avatar, name, gender, signature, and at the right how far and how long ago.
class HVUserListViewCell : public ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr double kHeight = 97;
  explicit HVUserListViewCell(const std::string& reuseIdentifier);
  void setItems(const HVUserModel& user);
  // A row shows the pressed colour only while touched: back from a member's centre, it is not left marked.
  void setSelected(bool, bool) override {}
  // "999m  <time>", "1.00km  <time>", or the time alone without a distance.
  static std::string distanceText(const std::optional<std::string>& distance, const std::string& time);

 private:
  ui::ImageView* avatar_;
  ui::Label* name_;
  ui::Label* right_;
  ui::ImageView* gender_;
  ui::Label* signature_;
};

// A paged list of members of one kind (all, followed, followers, recommended, friends) in date or distance
// order; a row opens that member's centre.
class HVUserListComponentView : public HVBaseComponentView,
                                public HVPullRefreshViewDelegate,
                                public PullTableViewDelegate,
                                public ui::TableViewDataSource {
  Q_OBJECT
 public:
  explicit HVUserListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDateWithType(HVListLoadMode mode);
  const std::vector<HVUserModel>& userList() const { return userList_; }
  HVPullTableView* tableView() const { return tableView_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithType(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithType(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(userList_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override {
    return HVUserListViewCell::kHeight;
  }
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  HVPullTableView* tableView_;
  std::vector<HVUserModel> userList_;
  std::unique_ptr<HVListLoader<HVUserListModel>> loader_;
};

}  // namespace hv
