/*
 * Loads board categories and shows each as a table section, with rows of one or two boards in a
 * flat or a card look. setComponetElement takes the forum id and style from the element, builds a
 * service and a loader for them and starts loading; each reply replaces tableDataArr_ and reloads
 * the table. The table callbacks read that array and isCardLook(), so heights, views and cell
 * kinds must be changed together.
 */
#include "topics/boards/HVBoardListComponentView.h"

#include "api/HVBoardListService.h"
#include "framework/HVNavigationHelper.h"
#include "platform/DelayedCall.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"

namespace hv {

HVBoardListComponentView::HVBoardListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->hideLoadMoreView();
}

HVBoardListComponentView::~HVBoardListComponentView() {
  // Keeps a delayed call from reaching the page after its destruction.
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

void HVBoardListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // A missing element or model is allowed: it leaves the board id absent and the style empty,
  // which means the flat look.
  const auto& model = element ? element->model : nullptr;
  const std::optional<std::string> boardId = model && model->extParams ? model->extParams->forumId : std::nullopt;
  // Set before loading starts, since the table callbacks choose heights and cells by it.
  pageStyle_ = model ? model->style.value_or("") : "";

  // Service and loader are made anew for each element, so a changed forum id takes effect;
  // assigning loader_ below destroys the previous loader.
  auto service = std::make_shared<HVBoardListService>(boardId);
  HVListLoaderClient<HVBoardListModel> client;
  // The request decides whether the cache may answer; the page only passes the flag on.
  client.fetch = [service](const HVListRequest& request) { return service->getBoardListWithCache(request.fromCache); };
  client.apply = [this](HVListLoadMode, const HVBoardListModel& model) {
    // Only category sections are kept, in the order of the reply, so a section index in the table
    // is also an index into tableDataArr_.
    std::vector<HVBoardListCategoryModel> sections;
    for (const auto& section : model.boardList)
      if (const auto* category = std::get_if<HVBoardListCategoryModel>(&section)) sections.push_back(*category);
    tableDataArr_ = std::move(sections);
    tableView_->reloadData();
    return tableDataArr_.size();
  };
  client.setFooterState = [this](HVListFooterState state) {
    // Only the no-data state is passed to the table; the others leave its footer as it is.
    if (state == HVListFooterState::NoData) tableView_->onLoadMoreCompleteWithState(static_cast<int>(state));
  };
  loader_ = makePullListLoader(*tableView_, this, std::move(client), true);
  startPullList(*loader_, *tableView_);
}

void HVBoardListComponentView::loadDete() {
  // Before the first element there is no loader, and a pull then does nothing.
  if (loader_) loader_->load(HVListLoadMode::Reload);
}

// Checks both indexes and gives null outside the data. The pointer must not be kept past the next
// reply, which replaces the array it leads into.
const HVBoardListRow* HVBoardListComponentView::rowAt(const ui::IndexPath& path) const {
  if (path.section < 0 || path.section >= static_cast<int>(tableDataArr_.size())) return nullptr;
  const auto& rows = tableDataArr_[static_cast<std::size_t>(path.section)].boardListArr;
  if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(path.row)];
}

int HVBoardListComponentView::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableDataArr_.size())) return 0;
  return static_cast<int>(tableDataArr_[static_cast<std::size_t>(section)].boardListArr.size());
}

std::optional<double> HVBoardListComponentView::pullTableViewHeightForHeaderInSection(HVPullTableView&, int) {
  if (tableDataArr_.empty()) return 0.0;
  // Must equal the height of the view made in the next method, 37 for cards and 30 for flat.
  return isCardLook() ? 37.0 : 30.0;
}

ui::View* HVBoardListComponentView::pullTableViewViewForHeaderInSection(HVPullTableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableDataArr_.size())) return nullptr;
  const double W = tableView_->w();
  const auto& name = tableDataArr_[static_cast<std::size_t>(section)].categoryName;
  auto* header = new HVBoardListSectionView({0, 0, W, isCardLook() ? 37.0 : 30.0}, name, isCardLook());
  if (isCardLook()) header->setFirstCardCell(7);
  return header;
}

std::optional<double> HVBoardListComponentView::pullTableViewHeightForFooterInSection(HVPullTableView&, int section) {
  // Only the last section in the card look gets a footer: with three sections that is section 2.
  // The size is cast to int before 1 is subtracted, so an empty list gives -1 and matches no
  // section instead of wrapping to a huge number.
  return isCardLook() && section == static_cast<int>(tableDataArr_.size()) - 1 ? 7.0 : 0.0;
}

ui::View* HVBoardListComponentView::pullTableViewViewForFooterInSection(HVPullTableView&, int section) {
  if (!isCardLook() || section != static_cast<int>(tableDataArr_.size()) - 1) return nullptr;
  // An empty view that leaves 7 points of space below the last card; its condition mirrors the
  // height method above.
  return new ui::View({0, 0, ui::Screen::main().bounds().width(), 7});
}

std::optional<double> HVBoardListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                     const ui::IndexPath& path) {
  const auto* row = rowAt(path);
  if (!row) return 65.0;
  // A row with one board has the same height in both looks; only rows with two differ.
  if (std::holds_alternative<HVBoardListTableItem>(*row)) return HVBoardListTableViewCell::getBoardListOneCellHight();
  return isCardLook() ? HVBoardListTwoTableViewCell::getCardBoardListTwoCellHight()
                      : HVBoardListTwoTableViewCell::getBoardListTwoCellHight();
}

ui::TableViewCell* HVBoardListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto* row = rowAt(path);
  // The look is part of the reuse identifier, as in "one0" for flat and "one1" for cards, so a
  // cell built for one look is not handed out for the other when a new element changes the style.
  const int type = isCardLook() ? 1 : 0;
  if (const auto* one = row ? std::get_if<HVBoardListTableItem>(row) : nullptr) {
    auto* cell = dequeueCell<HVBoardListTableViewCell>(table, "one" + std::to_string(type), type);
    cell->setDelegate(this);
    cell->setValuesWithCellItem(*one);
    return cell;
  }
  if (const auto* two = row ? std::get_if<HVBoardListTwoTableItem>(row) : nullptr) {
    auto* cell = dequeueCell<HVBoardListTwoTableViewCell>(table, "two" + std::to_string(type), type);
    cell->setDelegate(this);
    cell->setValuesWithCellTwoItem(*two);
    return cell;
  }
  // A path with no row behind it ends here, so the table still receives a cell, though a blank
  // one.
  return dequeueCell<ui::TableViewCell>(table, "plain");
}

void HVBoardListComponentView::buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) {
  // The element may be absent, in which case the board page is opened with a null model.
  HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(item, element() ? element()->model : nullptr,
                                                                   nullptr);
}

}  // namespace hv
