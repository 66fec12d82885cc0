#pragma once
// The topics of one board in the row style the site configures, with announcements, an ad banner, ad rows and,
// in the "tieba" style, the board header; 20 topics a page through the shared list loader.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/HVAnnoModel.h"
#include "api/HVTopTopicListForumInfo.h"
#include "api/HVTopicListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/TableView.h"
#include "topics/HVListADViewModel.h"
#include "topics/HVListLoader.h"
#include "widgets/HVCoolTableView.h"

namespace hv {

class HVListADView;

class HVTopicListComponentView : public HVBaseComponentView,
                                 public HVPullRefreshViewDelegate,
                                 public PullTableViewDelegate,
                                 public ui::TableViewDataSource {
  Q_OBJECT

 public:
  using Row = std::variant<std::shared_ptr<HVAnnoModel>, std::shared_ptr<HVTopicModel>,
                           std::shared_ptr<HVTopTopicListForumInfo>, std::shared_ptr<HVListADViewModel>>;

  explicit HVTopicListComponentView(const ui::Rect& frame = {});
  ~HVTopicListComponentView() override;

  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;

  void loadDateWithString(HVListLoadMode mode);
  // The board page's filter; either may be absent (the all item clears it).
  void refreshWithFilterType(std::optional<std::string> filterType, std::optional<std::string> filterId);

  HVCoolTableView* tableView() const { return tableView_; }
  const std::vector<Row>& rows() const { return tableDataArr_; }
  const std::string& style() const { return style_; }
  // What a successful load does with its reply: replaces (reload) or extends the rows, ad rows spliced in, and
  // reloads the table; answers the row count.
  std::size_t apply(HVListLoadMode mode, const HVTopicListModel& model);

  // Pull table.
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

 private:
  void pushToTopicContentWith(const HVTopicModel& topic);
  const HVComponentModel* componentModel() const;
  double topicHeight(HVTopicModel& topic) const;
  bool annoGap() const;
  HVListADView* adRow(ui::TableView& table);

  HVCoolTableView* tableView_;
  std::vector<Row> tableDataArr_;
  std::shared_ptr<HVTopicListModel> topicListModel_;
  std::unique_ptr<HVListLoader<HVTopicListModel>> loader_;
  std::string style_;
};

}  // namespace hv
