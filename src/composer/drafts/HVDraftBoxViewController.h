#pragma once
// The draft box: the member's unsent topics, polls and quick posts, newest first, each with its title (or its
// text) and when it was saved. A tap reopens one in the composer; edit mode deletes. Showing the box counts as
// having seen the drafts.
#include <memory>
#include <vector>

#include "api/HVPublishDraftModel.h"
#include "framework/HVBaseViewController.h"
#include "platform/TableView.h"
#include "widgets/HVPullTableView.h"

namespace ui {
class Label;
}

namespace hv {

class HVTopNavigationView;

class HVDraftBoxViewController : public HVBaseViewController,
                                 public ui::TableViewDataSource,
                                 public PullTableViewDelegate {
 public:
  static constexpr double kRowHeight = 80;
  static constexpr int kTimeTag = 2;

  ~HVDraftBoxViewController() override;
  void loadView() override;
  void viewWillAppear(bool animated) override;

  HVPullTableView* tableView() const { return tableView_; }
  HVTopNavigationView* navView() const { return navView_; }
  ui::Label* infoLabel() const { return infoLabel_; }
  const std::vector<HVPublishDraftModel>& draftList() const { return draftList_; }
  // The edit button's tap: "Edit" enters editing, "Done" leaves it.
  void topNavBarButtonClick(const std::string& type);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(draftList_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                          const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override {
    return kRowHeight;
  }
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  void loadTopNav(bool editing);
  // What the member sees counts as seen: the flags go, then the list is read again.
  void showDrafts();
  void reloadDraftBoxData();
  void hiddenAndShowEmptyNotice(bool show);

  HVPullTableView* tableView_ = nullptr;
  HVTopNavigationView* navView_ = nullptr;
  ui::Label* infoLabel_ = nullptr;
  std::vector<HVPublishDraftModel> draftList_;
  bool offersEdit_ = false;
};

}  // namespace hv
