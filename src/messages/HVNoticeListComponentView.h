#pragma once
// One body for the mention, reply and new-friend notice lists: 20 notices a page from the site, rows whose
// buttons open the topic, the reply composer, the writer or the friend action's page, and the unread counter of
// its kind cleared after every page that loaded.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/HVNoticeListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVNoticeListComponentView : public HVBaseComponentView,
                                  public HVPullRefreshViewDelegate,
                                  public PullTableViewDelegate,
                                  public ui::TableViewDataSource {
  Q_OBJECT

 public:
  using Notice = std::variant<HVReplyNoticeModel, HVFriendNoticeModel>;

  explicit HVNoticeListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void viewWillAppear(bool animated) override;
  void loadDateWithString(HVListLoadMode mode);

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<Notice>& rows() const { return tableDataArr_; }
  bool isFriendList() const { return type_ == "newFirendList"; }

 private:
  const Notice* noticeAt(const ui::IndexPath& path) const;
  std::size_t apply(HVListLoadMode mode, const HVNoticeListModel& model);

  HVPullTableView* tableView_;
  std::vector<Notice> tableDataArr_;
  std::string type_;
  std::unique_ptr<HVListLoader<HVNoticeListModel>> loader_;
};

}  // namespace hv
