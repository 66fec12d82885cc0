/*
 * Loads pages of nearby topics and shows them in a table of card or flat rows. setComponetElement
 * builds a loader from two callbacks, one that fetches a page and one that puts the result into
 * tableDataArr_ and reloads the table. Pull gestures reach the same loader through
 * loadDateWithString. Row count, cells and taps all read tableDataArr_, while the look is taken
 * from the current element on each request.
 */
#include "topics/member/HVPeripheryTopicListComponentView.h"

#include "api/HVSurroundListService.h"
#include "core/HVJson.h"
#include "framework/HVNavigationHelper.h"
#include "topics/HVPullList.h"
#include "topics/member/HVPeripheryTopicListCells.h"

namespace hv {

namespace {

// Keeps a missing value as nullopt instead of turning it into an empty string, so the navigation
// call can tell the two apart.
std::optional<std::string> textOfField(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value) : std::nullopt;
}

}  // namespace

HVPeripheryTopicListComponentView::HVPeripheryTopicListComponentView(const ui::Rect& frame)
    : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void HVPeripheryTopicListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  tableDataArr_.clear();
  auto service = std::make_shared<HVSurroundListService>(2);
  HVListLoaderClient<HVSurroundListModel> client;
  // The service is shared with the callback, which keeps it alive after this method returns. A
  // reload asks for page 1 by number; any other mode leaves the choice of page to the service.
  client.fetch = [service](const HVListRequest& request) {
    return request.mode == HVListLoadMode::Reload ? service->getSurroundListModelWithPage(1)
                                                  : service->getSurroundListModel();
  };
  client.apply = [this](HVListLoadMode mode, const HVSurroundListModel& model) {
    // A reload replaces the rows and a further page is appended, so the clearing has to come
    // before the insert.
    if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
    if (model.surroundList) {
      // surroundList may be absent or hold something other than a topic vector; then no rows are
      // added, but the table is still reloaded and the row total returned.
      if (const auto* topics = std::get_if<std::vector<HVSurroundTopicModel>>(&*model.surroundList))
        tableDataArr_.insert(tableDataArr_.end(), topics->begin(), topics->end());
    }
    tableView_->reloadData();
    return tableDataArr_.size();
  };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  // Must follow the assignment of loader_, because loadDateWithString does nothing while there is
  // no loader.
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
  // Uses the same test as cellForRowAtIndexPath, so 85 goes with the card cell and 80 with the
  // flat one. Change both together.
  return cardLook() ? HVPeripheryTopicListCardCell::getCellHeight() : HVPeripheryTopicListViewCell::getCellHeight();
}

ui::TableViewCell* HVPeripheryTopicListComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
  // A row outside the vector gets an empty topic, so the table still receives a filled cell
  // instead of a read past the end.
  const bool inRange = path.row >= 0 && path.row < static_cast<int>(tableDataArr_.size());
  const HVSurroundTopicModel topic =
      inRange ? tableDataArr_[static_cast<std::size_t>(path.row)] : HVSurroundTopicModel{};
  if (cardLook()) {
    auto* cell = dequeueCell<HVPeripheryTopicListCardCell>(table, "card");
    cell->setItems(topic);
    return cell;
  }
  auto* cell = dequeueCell<HVPeripheryTopicListViewCell>(table, "cell");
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
