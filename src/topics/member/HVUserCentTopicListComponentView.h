#pragma once
// One member's topics, replies or favourites, 20 a page, in card or flat topic rows; a tap opens the topic.
#include <memory>
#include <string>
#include <vector>

#include "api/HVTopicListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVUserCentTopicListComponentView : public HVBaseComponentView,
                                         public HVPullRefreshViewDelegate,
                                         public PullTableViewDelegate,
                                         public ui::TableViewDataSource {
  Q_OBJECT

 public:
  explicit HVUserCentTopicListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::string getTopNavigationTitle() override;
  void loadDateWithString(HVListLoadMode mode);

  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<std::shared_ptr<HVTopicModel>>& rows() const { return tableDataArr_; }
  // What the rows are sized and filled with: the list's component with title and summary cut at 40 and the
  // picture on the right, whatever the site configured.
  const HVComponentModel& rowModel() const { return rowModel_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  const HVTopicModel* topicAt(const ui::IndexPath& path) const;

  HVPullTableView* tableView_;
  std::vector<std::shared_ptr<HVTopicModel>> tableDataArr_;
  HVComponentModel rowModel_;
  std::string style_;
  std::unique_ptr<HVListLoader<HVTopicListModel>> loader_;
};

}  // namespace hv
