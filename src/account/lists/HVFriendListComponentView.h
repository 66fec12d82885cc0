#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/HVUserListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// One member who can be mentioned: the name alone. A tap leaves no selection behind.
class HVFriendListViewCell : public ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr double kHeight = 50;
  explicit HVFriendListViewCell(const std::string& reuseIdentifier);
  static double getCellHeight() { return kHeight; }
  void setItems(const HVAtUserModel& user);
  void setSelected(bool, bool) override {}

 private:
  ui::Label* name_;
};

// The members the logged-in member can mention; a tap hands the name to whoever asked and closes the picker.
class HVFriendListComponentView : public HVBaseComponentView,
                                  public HVPullRefreshViewDelegate,
                                  public PullTableViewDelegate,
                                  public ui::TableViewDataSource {
  Q_OBJECT
 public:
  explicit HVFriendListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDateWithString(HVListLoadMode mode);
  const std::vector<HVAtUserModel>& tableDataArr() const { return tableDataArr_; }
  HVPullTableView* tableView() const { return tableView_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override {
    return HVFriendListViewCell::getCellHeight();
  }
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  // The name a row offers; nothing for an entry without one, which is never listed.
  static std::optional<std::string> nameOf(const HVAtUserModel& user);

 private:
  HVPullTableView* tableView_;
  std::vector<HVAtUserModel> tableDataArr_;
  std::unique_ptr<HVListLoader<HVUserListModel>> loader_;
};

}  // namespace hv
