#pragma once
// One portal module's items, 20 a page through the shared list loader: the ad banner above, the featured
// pictures as the first row, ad rows between the items, one row style by the component's style, and taps
// routed by each item's source to the topic page, the article page or the browser.
#include <memory>
#include <variant>
#include <vector>

#include "api/HVPortalsListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/TableView.h"
#include "topics/HVListADViewModel.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVListADView;

class HVPortalsListComponentView : public HVBaseComponentView,
                                   public HVPullRefreshViewDelegate,
                                   public PullTableViewDelegate,
                                   public ui::TableViewDataSource {
  Q_OBJECT

 public:
  using Row =
      std::variant<std::vector<HVPicListMode>, std::shared_ptr<HVTopicModel>, std::shared_ptr<HVListADViewModel>>;

  explicit HVPortalsListComponentView(const ui::Rect& frame = {});
  ~HVPortalsListComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDeteWithString(HVListLoadMode mode);

  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<Row>& rows() const { return tableDataArr_; }
  // A slide's tap: its address, else its source.
  void portalScrollViewCellClickWithItem(const HVPicListMode& item);

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDeteWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDeteWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  std::size_t apply(HVListLoadMode mode, const HVPortalsListModel& model);
  ui::TableViewCell* itemCell(ui::TableView& table, const std::shared_ptr<HVTopicModel>& item);
  double itemHeight(HVTopicModel& item) const;
  void route(const std::optional<std::string>& address, const std::optional<std::string>& sourceType,
             const std::optional<std::string>& boardId, const std::string& sourceId);
  const HVComponentModel* componentModel() const;
  HVListADView* adRow(ui::TableView& table);

  HVPullTableView* tableView_;
  std::vector<Row> tableDataArr_;
  std::unique_ptr<HVListLoader<HVPortalsListModel>> loader_;
  std::string pageStyle_;
};

}  // namespace hv
