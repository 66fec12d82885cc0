/*
 * Shows groups of boards with follow buttons and keeps them in step with the service. The first
 * call of setAttentionWithComponentModel makes the loader, and every call starts it; each reply
 * replaces tableDataArr_ and reloads the table, whose callbacks read sections and rows from that
 * array. A follow tap goes out through sendBoardFollow, and a successful reply loads the list
 * again and informs the delegate.
 */
#include "topics/boards/HVAttentionTableView.h"

#include "api/HVBoardListSplitService.h"
#include "framework/HVNavigationHelper.h"
#include "platform/DelayedCall.h"
#include "topics/HVPullList.h"
#include "topics/boards/HVBoardListSplitCell.h"

namespace hv {

HVAttentionTableView::HVAttentionTableView(const ui::Rect& frame) : ui::View(frame) {
  tableView_ = addPullTable(*this, *this, "fr_forum_bg3");
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->hideRefreshView();
  tableView_->hideLoadMoreView();
}

// Delayed calls aimed at this view could otherwise fire after it has been destroyed.
HVAttentionTableView::~HVAttentionTableView() { ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this); }

void HVAttentionTableView::setAttentionWithComponentModel(std::shared_ptr<HVComponentModel> model,
                                                          std::optional<std::string> boardId, std::string type) {
  // Replaced on every call, even when the loader already exists, because board pages are opened
  // with the latest model.
  model_ = std::move(model);
  if (!loader_) {
    // The service is made once, with the board and type known at the first start.
    auto service = std::make_shared<HVBoardListSplitService>(std::move(boardId), std::move(type));
    HVListLoaderClient<HVBoardListModel> client;
    client.fetch = [service](const HVListRequest&) { return service->getBoardList(); };
    client.apply = [this](HVListLoadMode, const HVBoardListModel& reply) {
      // A reply is the whole list, so the old groups are dropped rather than added to; sections of
      // another kind in the reply are skipped.
      tableDataArr_.clear();
      for (const auto& section : reply.boardList)
        if (const auto* group = std::get_if<HVBoardListSplitAttentionItem>(&section)) tableDataArr_.push_back(*group);
      tableView_->reloadData();
      // The loader is told the number of groups, not of boards.
      return tableDataArr_.size();
    };
    loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  }
  loader_->start([this](bool) { loadDete(); });
}

void HVAttentionTableView::loadDete() {
  if (loader_) loader_->load(HVListLoadMode::Reload);
}

// Gives null for a path outside the present data, so callers need no range checks of their own.
// The pointer leads into tableDataArr_ and holds only until the next reply is applied.
const HVBoardListTableItem* HVAttentionTableView::boardAt(const ui::IndexPath& path) const {
  if (path.section < 0 || path.section >= static_cast<int>(tableDataArr_.size())) return nullptr;
  const auto& boards = tableDataArr_[static_cast<std::size_t>(path.section)].boardListArr;
  if (path.row < 0 || path.row >= static_cast<int>(boards.size())) return nullptr;
  return &boards[static_cast<std::size_t>(path.row)];
}

int HVAttentionTableView::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableDataArr_.size())) return 0;
  return static_cast<int>(tableDataArr_[static_cast<std::size_t>(section)].boardListArr.size());
}

std::optional<double> HVAttentionTableView::pullTableViewHeightForHeaderInSection(HVPullTableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableDataArr_.size())) return 0.0;
  // The group of followed boards has no header, so its height is zero here and its view is null in
  // the method below; the two tests must stay alike.
  if (tableDataArr_[static_cast<std::size_t>(section)].isMyAttention) return 0.0;
  return HVBoardListSplitTitleCell::getBoardListCellHightWithHasAttention(true);
}

ui::View* HVAttentionTableView::pullTableViewViewForHeaderInSection(HVPullTableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableDataArr_.size())) return nullptr;
  if (tableDataArr_[static_cast<std::size_t>(section)].isMyAttention) return nullptr;
  return new HVBoardListSplitTitleCell(w());
}

std::optional<double> HVAttentionTableView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                 const ui::IndexPath& path) {
  const auto* board = boardAt(path);
  return board ? HVBoardListSplitCell::getsplitCellHightWithItem(*board) : 65.0;
}

ui::TableViewCell* HVAttentionTableView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dequeueCell<HVBoardListSplitCell>(table, "splitCell");
  // Set each time, since the cell may be new or reused.
  cell->setDelegate(this);
  if (const auto* board = boardAt(path)) cell->setValuesWithCellItem(*board);
  return cell;
}

void HVAttentionTableView::buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) {
  HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(item, model_, nullptr);
}

void HVAttentionTableView::buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem& item) {
  // State and id are copied before the request, because item may be the cell's own copy, which is
  // overwritten when the cell is reused for another board.
  const bool wasFollowed = item.isFocus;
  const std::string boardId = item.boardId.value_or("");
  sendBoardFollow(owner_, item, [this, wasFollowed, boardId](std::shared_ptr<HVBaseModel> reply) {
    if (reply && reply->rs) {
      loadDete();
      // The delegate gets the new state: a board that was followed is reported with false.
      if (delegate_) delegate_->attentionTableViewClickWithBid(boardId, !wasFollowed);
    }
    // Runs after success and failure alike, and takes the old state because that tells which
    // change was asked for.
    toastBoardFollow(reply.get(), wasFollowed);
  });
}

}  // namespace hv
