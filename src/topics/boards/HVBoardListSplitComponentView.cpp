/*
 * Loads the board categories in the background and shows them in two tables whose rows both follow
 * from dataModel_ and sectionIndex_. setComponetElement takes the board id and schedules loadDete,
 * which queues the request; finishLoad stores the answer and reloads the tables. A tap on a tab
 * goes through buttonClickTopicListCategoryWithIndex, which moves sectionIndex_ and swaps the
 * right table with the followed pane lying on the same area. A follow change, from a row or from
 * the pane, is written into the loaded model, and the right table is redrawn from it.
 */
#include "topics/boards/HVBoardListSplitComponentView.h"

#include "api/HVBoardListSplitService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "platform/DelayedCall.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "topics/boards/HVBoardListSplitCell.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

double leftWidth() { return ui::Screen::main().bounds().width() * 84 / 320; }

ui::View* wire(const ui::Rect& frame) {
  auto* view = makeContentsView("fr_forum_wire.png");
  view->setFrame(frame);
  return view;
}

// The look of a tab: chosen tabs join the white right-hand area.
void styleTab(ui::View& background, ui::Label& label, ui::View& rightEdge, bool chosen) {
  // Both states are set in full, because a cell that is filled again may still carry the other
  // look.
  background.setBackgroundColor(chosen ? ui::Color::white() : ui::Color::skin("fr_forum_board_tab_bg_color"));
  label.setTextColor(ui::Color::skin(chosen ? "fr_forum_board_tab_press_color" : "fr_forum_board_tab_normal_color"));
  label.setFont(ui::Font::systemFont(chosen ? 16 : 14));
  rightEdge.setHidden(chosen);
}

}  // namespace

HVBoardListSplitLeftCell::HVBoardListSplitLeftCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double L = leftWidth(), t = hairline(ui::Screen::main().bounds().width());
  setFrame({0, 0, L, 54});
  setBackgroundColor(ui::Color::skin("fr_forum_board_tab_bg_color"));
  bgView_ = new ui::View(ui::Rect{0, 0, L, 54});
  bgView_->setBackgroundColor(ui::Color::white());
  bgView_->setHidden(true);
  auto* tap = new ui::Button(ui::Rect{0, 0, L, 54});
  tap->addTarget(
      this, [this](ui::Control&) { buttonClickUp(); }, ui::TouchUpInside);
  titleLabel_ = new ui::Label(ui::Rect{0, 18, L, 18});
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setUserInteractionEnabled(false);
  wireY_ = wire({L - t, 0, t, 54});
  // Later views lie on top. The button has to be above the white background, and the label above
  // the button lets touches through because its interaction is off; otherwise a tap on the text
  // would not reach the button.
  for (ui::View* v : std::initializer_list<ui::View*>{bgView_, tap, titleLabel_, wire({0, 54 - t, L, t}), wireY_})
    contentView()->addSubview(v);
}

void HVBoardListSplitLeftCell::setValuesWithCellItemTitle(const std::string& title, int index, int currentIndex) {
  // An empty name, which cellForRowAtIndexPath also passes for a row out of range, shows the
  // literal word "title".
  titleLabel_->setText(title.empty() ? "title" : title);
  const bool chosen = index == currentIndex;
  styleTab(*this, *titleLabel_, *wireY_, chosen);
  bgView_->setHidden(!chosen);
  // Kept for the tap: a cell filled again must report the row it shows now, not an earlier one.
  rowIndex_ = index;
}

void HVBoardListSplitLeftCell::buttonClickUp() {
  if (delegate_) delegate_->buttonClickTopicListCategoryWithIndex(rowIndex_);
}

HVBoardListSplitComponentView::HVBoardListSplitComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width(), H = frame.height(), L = leftWidth();
  const double t = hairline(W);
  addSubview(wire({L - t, 0, t, H}));
  headerView_ = new ui::View(ui::Rect{0, 0, L, 54});
  headerView_->setBackgroundColor(ui::Color::white());
  auto* entry = new ui::Button(ui::Rect{0, 0, L, 54});
  entry->addTarget(
      this, [this](ui::Control&) { buttonClickUp(); }, ui::TouchUpInside);
  headerLabel_ = new ui::Label(ui::Rect{0, 18, L, 18});
  headerLabel_->setTextAlignment(ui::TextAlignment::Center);
  headerLabel_->setNumberOfLines(0);
  headerLabel_->setUserInteractionEnabled(false);
  headerLabel_->setText(HVLocalizedString("board_list_split_my_attention"));
  wireY_ = wire({L - t, 0, t, 54});
  for (ui::View* v : std::initializer_list<ui::View*>{entry, headerLabel_, wire({0, 54 - t, L, t}), wireY_})
    headerView_->addSubview(v);
  // The followed entry starts out chosen, matching the initial sectionIndex_; later changes of its
  // look go through showFollowedEntry.
  styleTab(*headerView_, *headerLabel_, *wireY_, true);

  leftTableView_ = new ui::TableView(ui::Rect{0, 0, L, H});
  rightTableView_ = new ui::TableView(ui::Rect{L, 0, W - L, H});
  for (auto* table : {leftTableView_, rightTableView_}) {
    table->setAutoresizingMask(ui::FlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setDataSource(this);
    table->setDelegate(this);
    addSubview(table);
  }
  leftTableView_->setTableHeaderView(headerView_);
  // Same frame as the right table and added after it, so the white pane covers that table until a
  // category is chosen.
  attentionTableView_ = new HVAttentionTableView({L, 0, W - L, H});
  attentionTableView_->setAutoresizingMask(ui::FlexibleHeight);
  attentionTableView_->setBackgroundColor(ui::Color::white());
  attentionTableView_->setDelegate(this);
  addSubview(attentionTableView_);
  // Added last and sized to the whole view, so it lies over both columns while it is visible.
  indicatorView_ = new HVIndicatorView(bounds());
  indicatorView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  indicatorView_->setDelegate(this);
  indicatorView_->setIndicatorType(HVIndicatorView::Loading);
  addSubview(indicatorView_);
}

// The delayed load and the login observer both hold a raw pointer to this view. They must be
// dropped here, or one firing later would run on a destroyed object.
HVBoardListSplitComponentView::~HVBoardListSplitComponentView() {
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this);
}

void HVBoardListSplitComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  // The id stays unset when the element, its model or the model's extra parameters are missing;
  // each is tested before it is followed.
  boardId_ = model && model->extParams ? model->extParams->forumId : std::nullopt;
  sectionIndex_ = kFollowedTab;
  // Follow states are the member's own: whoever logs in or out sees their own.
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(this,
                                                                    [this](const HVNotification&) { loadDete(); });
  // Passing this view as the target is what lets the destructor cancel a load that has not started
  // yet.
  ui::DelayedCall::performAfterDelay(
      0.2, [this] { loadDete(); }, this);
}

void HVBoardListSplitComponentView::loadDete() {
  indicatorView_->setIndicatorType(HVIndicatorView::Loading);
  // The pane restarts on every call, even when the category load below is only marked as pending.
  attentionTableView_->setAttentionWithComponentModel(element() ? element()->model : nullptr, boardId_, "erc");
  // One category load runs at a time. Calls made meanwhile collapse into one flag: three calls
  // during a running load lead to a single further load, which finishLoad starts.
  if (loading_) {
    loadPending_ = true;
    return;
  }
  queueLoad();
}

void HVBoardListSplitComponentView::queueLoad() {
  loading_ = true;
  if (!service_) service_ = std::make_shared<HVBoardListSplitService>(boardId_, std::nullopt);
  // The work lambda holds its own reference to the service and does not touch this view, so the
  // service outlives the view if the request does. The completion does use this view and is tied
  // to it through owner_.
  auto op = HVInvocationOperation::create(
      owner_, [service = service_] { return service->getBoardList(); },
      [this](std::shared_ptr<HVBoardListModel> model) { finishLoad(std::move(model)); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVBoardListSplitComponentView::finishLoad(std::shared_ptr<HVBoardListModel> model) {
  loading_ = false;
  if (loadPending_) {
    // Asked again meanwhile (a login, a retry): that answer is the one to show.
    loadPending_ = false;
    queueLoad();
    return;
  }
  // A null answer becomes an empty model, so dataModel_ is never null and the methods below can
  // dereference it unchecked.
  dataModel_ = model ? std::move(model) : std::make_shared<HVBoardListModel>();
  if (!dataModel_->rs) {
    indicatorView_->setIndicatorType(HVIndicatorView::Failed);
    return;
  }
  // A successful answer without sections hides the indicator but reloads nothing. As the model is
  // replaced before this point, a table may still know rows that are gone, so the row callbacks
  // check their range.
  if (!dataModel_->boardList.empty()) {
    rightTableView_->reloadData();
    leftTableView_->reloadData();
  }
  indicatorView_->setIndicatorType(HVIndicatorView::Hidden);
}

// Sections of another kind are skipped, so a tab index counts categories only: with category,
// other, category, tab 1 is the third section. The pointers lead into dataModel_ and are valid
// only until it is replaced; writing through them changes the loaded model.
std::vector<HVBoardListCategoryModel*> HVBoardListSplitComponentView::categories() const {
  std::vector<HVBoardListCategoryModel*> list;
  for (auto& section : dataModel_->boardList)
    if (auto* category = std::get_if<HVBoardListCategoryModel>(&section)) list.push_back(category);
  return list;
}

// Null for any index outside the list. With up to 220 categories that includes kFollowedTab, so
// the right table has no rows while the followed entry is chosen.
HVBoardListCategoryModel* HVBoardListSplitComponentView::chosenCategory() const {
  const auto list = categories();
  if (sectionIndex_ < 0 || sectionIndex_ >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(sectionIndex_)];
}

int HVBoardListSplitComponentView::numberOfRowsInSection(ui::TableView& table, int) {
  if (&table == leftTableView_) return static_cast<int>(categories().size());
  const auto* category = chosenCategory();
  return category ? static_cast<int>(category->boardListArr.size()) : 0;
}

std::optional<double> HVBoardListSplitComponentView::heightForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  if (&table == leftTableView_) return HVBoardListSplitLeftCell::getBoardListOneCellHight();
  const auto* category = chosenCategory();
  // 65 serves a row out of range and, below, a row that holds something other than a single board.
  if (!category || path.row < 0 || path.row >= static_cast<int>(category->boardListArr.size())) return 65.0;
  const auto* board = std::get_if<HVBoardListTableItem>(&category->boardListArr[static_cast<std::size_t>(path.row)]);
  return board ? HVBoardListSplitCell::getsplitCellHightWithItem(*board) : 65.0;
}

ui::TableViewCell* HVBoardListSplitComponentView::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
  const auto list = categories();
  if (&table == leftTableView_) {
    auto* cell = dequeueCell<HVBoardListSplitLeftCell>(table, "leftCell");
    cell->setDelegate(this);
    const bool inRange = path.row >= 0 && path.row < static_cast<int>(list.size());
    cell->setValuesWithCellItemTitle(inRange ? list[static_cast<std::size_t>(path.row)]->categoryName : "", path.row,
                                     sectionIndex_);
    return cell;
  }
  auto* cell = dequeueCell<HVBoardListSplitCell>(table, "splitCell");
  cell->setDelegate(this);
  const auto* category = chosenCategory();
  if (category && path.row >= 0 && path.row < static_cast<int>(category->boardListArr.size())) {
    const auto& row = category->boardListArr[static_cast<std::size_t>(path.row)];
    if (const auto* board = std::get_if<HVBoardListTableItem>(&row)) cell->setValuesWithCellItem(*board);
  }
  return cell;
}

// The two right-hand areas and the header's look change together here, so that exactly one area is
// visible and it matches the header.
void HVBoardListSplitComponentView::showFollowedEntry(bool chosen) {
  attentionTableView_->setHidden(!chosen);
  rightTableView_->setHidden(chosen);
  styleTab(*headerView_, *headerLabel_, *wireY_, chosen);
}

// sectionIndex_ has to be set before the reloads, since both tables read it while filling. The
// left table reloads to move the chosen look; the right one is skipped for the followed entry
// because it is hidden then. Tapping the chosen tab again does nothing.
void HVBoardListSplitComponentView::buttonClickTopicListCategoryWithIndex(int index) {
  if (index == sectionIndex_) return;
  sectionIndex_ = index;
  showFollowedEntry(index == kFollowedTab);
  leftTableView_->reloadData();
  if (index != kFollowedTab) rightTableView_->reloadData();
}

void HVBoardListSplitComponentView::buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) {
  HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(item, element() ? element()->model : nullptr,
                                                                   nullptr);
}

// The old state and the id are copied first, because the item is only a reference and may have
// changed when the reply comes. On success a followed board becomes unfollowed or the reverse, in
// the model and by reloading the pane; on failure only the toast appears.
void HVBoardListSplitComponentView::buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem& item) {
  const bool wasFollowed = item.isFocus;
  const auto boardId = item.boardId;
  sendBoardFollow(owner_, item, [this, wasFollowed, boardId](std::shared_ptr<HVBaseModel> reply) {
    if (reply && reply->rs) {
      attentionTableViewClickWithBid(boardId.value_or(""), !wasFollowed);
      attentionTableView_->loadDete();
    }
    toastBoardFollow(reply.get(), wasFollowed);
  });
}

// The search does not stop at the first match, as a board may be listed in several categories and
// every copy must show the same state. Boards without an id are left alone.
void HVBoardListSplitComponentView::attentionTableViewClickWithBid(const std::string& boardId, bool attentionState) {
  for (auto* category : categories()) {
    for (auto& row : category->boardListArr) {
      auto* board = std::get_if<HVBoardListTableItem>(&row);
      if (board && board->boardId && *board->boardId == boardId) board->isFocus = attentionState;
    }
  }
  rightTableView_->reloadData();
}

}  // namespace hv
