#pragma once
// Topic search: a search field over the topics the search service finds for a keyword, a page at a time, in flat
// or card rows; a tap opens the topic. Nothing loads until the member searches.
#include <memory>
#include <string>
#include <vector>

#include "api/HVSearchListModel.h"
#include "api/HVSearchListService.h"
#include "framework/HVBaseComponentView.h"
#include "platform/TextField.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class TSLADView;

class HVSearchTopicListComponentView : public HVBaseComponentView,
                                       public ui::TableViewDataSource,
                                       public HVPullRefreshViewDelegate,
                                       public PullTableViewDelegate,
                                       private ui::TextFieldDelegate {
 public:
  explicit HVSearchTopicListComponentView(const ui::Rect& frame);
  ~HVSearchTopicListComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void searchAction();

  HVPullTableView* tableView() const { return tableView_; }
  ui::TextField* textfield() const { return textfield_; }
  TSLADView* adView() const { return adView_; }
  const std::vector<HVSearchModel>& tableDataArr() const { return tableDataArr_; }
  bool isCard() const;

 private:
  void initContentView();
  void initHeaderView(bool withBanner);
  void loadDateWithString(HVListLoadMode mode);
  std::size_t apply(HVListLoadMode mode, const HVSearchListModel& model);

  // ui::TableViewDataSource
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // HVPullRefreshViewDelegate
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  // PullTableViewDelegate
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void pullScrollViewDidScroll(ui::ScrollView&) override;
  // ui::TextFieldDelegate
  bool textFieldShouldReturn(ui::TextField&) override;

  std::shared_ptr<HVComponentModel> componentModel_;
  HVPullTableView* tableView_ = nullptr;
  ui::TextField* textfield_ = nullptr;
  TSLADView* adView_ = nullptr;
  std::vector<HVSearchModel> tableDataArr_;
  std::string keyword_;      // the field's text when the last load was asked
  std::string rowsKeyword_;  // the keyword the rows shown were found for; a load-more keeps it
  std::shared_ptr<HVSearchListService> searchListService_ = std::make_shared<HVSearchListService>();
  std::unique_ptr<HVListLoader<HVSearchListModel>> loader_;
};

}  // namespace hv
