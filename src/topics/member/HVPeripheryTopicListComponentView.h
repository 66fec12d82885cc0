/*
 * Declares a component that is data source and delegate of its own table. The table asks it for
 * counts, heights and cells, and reports taps and pull gestures back to it. The constructor
 * creates the table, but loading has no effect until setComponetElement has built the loader.
 */
#pragma once
// The topics posted near the device's last known position, 20 a page, with their distances; a tap opens one.
#include <memory>
#include <string>
#include <vector>

#include "api/HVSurroundListModel.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVPeripheryTopicListComponentView : public HVBaseComponentView,
                                          public HVPullRefreshViewDelegate,
                                          public PullTableViewDelegate,
                                          public ui::TableViewDataSource {
  Q_OBJECT

 public:
  explicit HVPeripheryTopicListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDateWithString(HVListLoadMode mode);

  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<HVSurroundTopicModel>& rows() const { return tableDataArr_; }

  // Pulling to refresh starts over from the first page, while loading more adds to the rows
  // already held.
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  // Decides the row height and the cell class alike; false when the element or its model is
  // missing.
  bool cardLook() const;

  HVPullTableView* tableView_;
  std::vector<HVSurroundTopicModel> tableDataArr_;
  // Null until setComponetElement runs. Declared after tableDataArr_ and so destroyed before it,
  // which matters because the loader's apply callback writes to those rows.
  std::unique_ptr<HVListLoader<HVSurroundListModel>> loader_;
};

}  // namespace hv
