#pragma once
// The followed boards pane of the split board list: the boards the member follows, then those the site
// recommends, each with a follow button.
#include <memory>
#include <string>
#include <vector>

#include "api/HVBoardListModel.h"
#include "api/HVComponentModel.h"
#include "core/HVOwner.h"
#include "topics/HVListLoader.h"
#include "topics/boards/HVBoardListTableViewCell.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVAttentionTableViewDelegate {
 public:
  virtual ~HVAttentionTableViewDelegate() = default;
  // After a follow change made in the pane: the board and its new state.
  virtual void attentionTableViewClickWithBid(const std::string& boardId, bool attentionState) = 0;
};

class HVAttentionTableView : public ui::View,
                             public HVPullRefreshViewDelegate,
                             public PullTableViewDelegate,
                             public ui::TableViewDataSource,
                             public HVBoardListTableViewCellDelegate {
  Q_OBJECT

 public:
  explicit HVAttentionTableView(const ui::Rect& frame);
  ~HVAttentionTableView() override;

  void setDelegate(HVAttentionTableViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  // The only way the split list starts the pane: a load now, another 0.2 s later.
  void setAttentionWithComponentModel(std::shared_ptr<HVComponentModel> model, std::optional<std::string> boardId,
                                      std::string type);
  void loadDete();
  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<HVBoardListSplitAttentionItem>& sections() const { return tableDataArr_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDete(); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDete(); }
  int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(tableDataArr_.size()); }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForHeaderInSection(HVPullTableView&, int section) override;
  ui::View* pullTableViewViewForHeaderInSection(HVPullTableView&, int section) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  void buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) override;
  void buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem& item) override;

 private:
  const HVBoardListTableItem* boardAt(const ui::IndexPath& path) const;

  HVPullTableView* tableView_;
  std::vector<HVBoardListSplitAttentionItem> tableDataArr_;
  std::shared_ptr<HVComponentModel> model_;
  std::unique_ptr<HVListLoader<HVBoardListModel>> loader_;
  HVAttentionTableViewDelegate* delegate_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
