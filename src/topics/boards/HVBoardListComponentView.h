/*
 * Declares a page that serves its own table as data source, layout and refresh delegate, and its
 * cells as their delegate. setComponetElement creates the loader, whose replies fill the section
 * array, and the table callbacks answer from that array and the page style. Pulling at either end
 * leads to the same full reload, as nothing is fetched page by page.
 */
#pragma once
// The boards the site lists, by category, one or two a row, flat or in cards; a tap opens a board's page.
#include <memory>
#include <string>
#include <vector>

#include "api/HVBoardListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "topics/boards/HVBoardListTableViewCell.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVBoardListComponentView : public HVBaseComponentView,
                                 public HVPullRefreshViewDelegate,
                                 public PullTableViewDelegate,
                                 public ui::TableViewDataSource,
                                 public HVBoardListTableViewCellDelegate {
  Q_OBJECT

 public:
  explicit HVBoardListComponentView(const ui::Rect& frame = {});
  ~HVBoardListComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDete();
  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<HVBoardListCategoryModel>& sections() const { return tableDataArr_; }
  // Needs an exact match; any other style, or none, gives the flat look.
  bool isCardLook() const { return pageStyle_ == "card"; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDete(); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDete(); }
  int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(tableDataArr_.size()); }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForHeaderInSection(HVPullTableView&, int section) override;
  ui::View* pullTableViewViewForHeaderInSection(HVPullTableView&, int section) override;
  std::optional<double> pullTableViewHeightForFooterInSection(HVPullTableView&, int section) override;
  ui::View* pullTableViewViewForFooterInSection(HVPullTableView&, int section) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  void buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) override;
  // The cell delegate interface demands this method, but follow changes have no effect on this
  // page.
  void buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem&) override {}

 private:
  const HVBoardListRow* rowAt(const ui::IndexPath& path) const;

  HVPullTableView* tableView_;
  // One entry for each table section, replaced as a whole by every reply.
  std::vector<HVBoardListCategoryModel> tableDataArr_;
  std::string pageStyle_;
  // Null until the first element arrives. The loader's callbacks capture the page, so the page
  // owns it and it goes when the page does.
  std::unique_ptr<HVListLoader<HVBoardListModel>> loader_;
};

}  // namespace hv
