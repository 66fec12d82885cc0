#include "topics/member/HVPeripheryTopicListComponentView.h"

#include "api/HVSurroundListService.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "topics/member/HVPeripheryTopicListCells.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

std::optional<std::string> textOfField(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value) : std::nullopt;
}

}  // namespace

HVPeripheryTopicListComponentView::HVPeripheryTopicListComponentView(const ui::Rect& frame)
    : HVBaseComponentView(frame) {
  tableView_ = new HVPullTableView(bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                                   ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDataSource(this);
  tableView_->setPullDelegate(this);
  tableView_->setPullTableViewDelegate(this);
  addSubview(tableView_);
}

void HVPeripheryTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  tableDataArr_.clear();
  auto service = std::make_shared<HVSurroundListService>(2);
  HVListLoaderClient<HVSurroundListModel> client;
  client.fetch = [service](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getSurroundListModelWithPage(1)
                                                  : service->getSurroundListModel();
  };
  client.endRefresh = [this] { tableView_->onRefreshComplete(); };
  client.apply = [this](HVListLoadMode mode, const HVSurroundListModel& model) {
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    if (model.surroundList) {
      if (const auto* topics = std::get_if<std::vector<HVSurroundTopicModel>>(&*model.surroundList))
        tableDataArr_.insert(tableDataArr_.end(), topics->begin(), topics->end());
    }
    tableView_->reloadData();
    return tableDataArr_.size();
  };
  client.setFooterState = [this](HVListFooterState state) {
    tableView_->onLoadMoreCompleteWithState(static_cast<int>(state));
  };
  client.showError = [](const std::string& text) { HVAlertViewShowWithTitleAutoDismiss(text, 1); };
  loader_ = std::make_unique<HVListLoader<HVSurroundListModel>>(std::move(client), HVListLoaderEnvironment{}, false);
  tableView_->onRefresh();
}

void HVPeripheryTopicListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

bool HVPeripheryTopicListComponentView::cardLook() const {
  return element() && element()->model && element()->model->style == "card";
}

std::optional<double> HVPeripheryTopicListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                              const ui::IndexPath&) {
  return cardLook() ? HVPeripheryTopicListCardCell::getCellHeight() : HVPeripheryTopicListViewCell::getCellHeight();
}

ui::TableViewCell* HVPeripheryTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
  const bool inRange = path.row >= 0 && path.row < static_cast<int>(tableDataArr_.size());
  const HVSurroundTopicModel topic =
      inRange ? tableDataArr_[static_cast<std::size_t>(path.row)] : HVSurroundTopicModel{};
  if (cardLook()) {
    auto* cell = dynamic_cast<HVPeripheryTopicListCardCell*>(table.dequeueReusableCellWithIdentifier("card"));
    if (!cell) cell = new HVPeripheryTopicListCardCell("card");
    cell->setItems(topic);
    return cell;
  }
  auto* cell = dynamic_cast<HVPeripheryTopicListViewCell*>(table.dequeueReusableCellWithIdentifier("cell"));
  if (!cell) cell = new HVPeripheryTopicListViewCell("cell");
  cell->setItems(topic);
  return cell;
}

void HVPeripheryTopicListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&,
                                                                             const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return;
  const auto& topic = tableDataArr_[static_cast<std::size_t>(path.row)];
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      textOfField(topic.boardId), textOfField(topic.topicId), textOfField(topic.boardName), false, nullptr,
      element() ? element()->model : nullptr);
}

}  // namespace hv
