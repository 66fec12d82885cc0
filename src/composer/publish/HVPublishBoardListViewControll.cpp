/*
 * Lets the member pick the board to post to and, where the board offers several, the kind of
 * topic. The boards come from the list handed to the constructor, else from the cached board list,
 * else from one fetch followed by another look at the cache. Each source ends up in sections_,
 * which the table methods index directly. A tapped board is remembered, its kinds are looked up,
 * and report passes the choice to the delegate and closes the screen. The kind panel comes in
 * between only when there are two or more kinds.
 */
#include "composer/publish/HVPublishBoardListViewControll.h"

#include "api/HVBoardListService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"

namespace hv {

namespace {

// The board's new-topic panel without its polls.
std::vector<SelectedModle> kindsOf(const std::string& boardId) {
  std::vector<SelectedModle> kinds;
  const auto panel = HVUserData::sharedInstance().userSettings().getPostInfoNewTopicPannelWithBoardID(boardId);
  // A board without a stored panel yields no kinds, which didSelectorWithBoardId reports as a
  // choice without a kind id.
  if (!panel || !panel->is_array()) return kinds;
  for (const auto& entry : panel->as_array()) {
    if (!entry.is_object()) continue;
    const auto& fields = entry.as_object();
    SelectedModle kind{textOf(fields.if_contains("title")), textIfPresent(fields.if_contains("actionId")),
                       textOf(fields.if_contains("type"))};
    // Polls are dropped here, so a board offering one ordinary kind and a vote counts as having a
    // single kind and skips the panel.
    if (kind.type != "vote") kinds.push_back(std::move(kind));
  }
  return kinds;
}

}  // namespace

void SelectedView::loadaWithItem(const SelectedModle& item) {
  // The item is kept so that the tap handler can read its id back from the row.
  item_ = item;
  setTitle(item.title);
  setTitleColor(ui::Color::black());
}

SelectedTopIdView::SelectedTopIdView(const ui::Rect& frame, Picked picked) : ui::View(frame), picked_(std::move(picked)) {
  auto* backdrop = new ui::Button(bounds());
  backdrop->setBackgroundColor(ui::Color::white());
  backdrop->setAlpha(0.4);
  // A tap outside the panel removes the popup without reporting anything, and the board list stays
  // open. Deletion is deferred because the tapped button is itself a child of this view. The
  // backdrop is added before the panel, so the panel lies above it.
  backdrop->addAction([this](ui::Control&) { deleteLater(); }, ui::TouchUpInside);
  addSubview(backdrop);
}

void SelectedTopIdView::loadSlectedViewArray(const std::vector<SelectedModle>& items) {
  // The heading takes 40 and so does each row: three kinds make a panel 160 high.
  const double height = static_cast<double>(items.size()) * 40 + 40;
  panel_ = new ui::ImageView(ui::Rect{0, 0, 200, height});
  panel_->setUserInteractionEnabled(true);
  const ui::Image background = ui::Image::named("fr_forum_detail4_music2_pop_upmenu_bg.png");
  panel_->setImage(background.stretchable(background.size().width / 2, background.size().height / 2));
  auto* heading = new ui::Label(ui::Rect{1.5, 3, panel_->w() - 3.5, 37});
  heading->setCornerRadius(4);
  heading->setClipsToBounds(true);
  heading->setBackgroundColor(ui::Color::white());
  heading->setTextAlignment(ui::TextAlignment::Center);
  heading->setText(HVLocalizedString("sendTopic_please_selected_topic_type"));
  panel_->addSubview(heading);
  // Covers the lowest 5 points of the heading, from 35 to 40, so that its rounded bottom corners
  // look square against the first row while the top ones stay round.
  auto* cover = new ui::View(ui::Rect{heading->x(), 35, heading->w(), 5});
  cover->setBackgroundColor(ui::Color::white());
  panel_->addSubview(cover);
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Row k starts below the heading, so the first sits at 40 and the third at 120.
    auto* row = new SelectedView(ui::Rect{0, 40.0 * static_cast<double>(k + 1), panel_->w(), 40});
    row->loadaWithItem(items[k]);
    row->addAction([this, row](ui::Control&) { picked_(*row); }, ui::TouchUpInside);
    auto* divider = new ui::ImageView(ui::Rect{1, 0, panel_->w() - 2.5, 1});
    divider->setImage(ui::Image::named("fr_forum_wire.png"));
    row->addSubview(divider);
    panel_->addSubview(row);
    rows_.push_back(row);
  }
  addSubview(panel_);
  panel_->setCenter({w() / 2, h() / 2});
}

HVPublishBoardListViewControll::HVPublishBoardListViewControll(
    HVPublishBoardListViewControllDelegate* delegate, std::optional<std::vector<HVExtParamsFastpostForumModel>> boardList)
    : delegate_(delegate), boardList_(std::move(boardList)) {}

void HVPublishBoardListViewControll::viewDidLoad() {
  auto* bar = new HVTopNavigationView();
  view()->addSubview(bar);
  bar->setPresentControll(true);
  // The back handler may outlive the controller, so it checks this weak pointer before calling
  // backToCome. The pointer is taken here and not in the constructor, because weak_from_this works
  // only once a shared_ptr owns the object.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  bar->setupInitAndNeedBackButton(
      true,
      [this, weak](ui::View*) {
        // The bar's one button is back.
        if (weak.lock()) backToCome();
      },
      nullptr, HVLocalizedString("sendTopic_selected_board"));
  // A list that was handed in wins over the cache, even when it is empty. It becomes one section
  // without a name, and a board lacking a title gets an empty one.
  if (boardList_) {
    Section handedIn;
    for (const auto& board : *boardList_) {
      HVBoardListTableItem item;
      item.boardId = board.fid;
      item.boardTitle = board.title.value_or("");
      handedIn.boards.push_back(std::move(item));
    }
    sections_.push_back(std::move(handedIn));
  } else if (!loadCache()) {
    // One fetch; whatever it brings (nothing, when it failed) is shown, and the member can go back.
    HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
        owner_, [] { return HVBoardListService(std::string("0")).getBoardList(); },
        [this](std::shared_ptr<HVBoardListModel>) {
          // The fetched model itself is unused; the sections are rebuilt from the cache, so a
          // fetch shows up only through what the cache then holds.
          loadCache();
          loadTableView();
        }));
    // Without this return the table would be built before the fetch has finished; the callback
    // above builds it instead.
    return;
  }
  loadTableView();
}

bool HVPublishBoardListViewControll::loadCache() {
  // Old sections go first, so calling this again after the fetch can't duplicate them. When no
  // cache is found, sections_ stays empty.
  sections_.clear();
  const auto cached = HVBoardListService(std::string("0")).getCacheBoardList();
  if (!cached) return false;
  for (const auto& entry : cached->boardList) {
    const auto* category = std::get_if<HVBoardListCategoryModel>(&entry);
    // Only categories become sections, and within them only plain board items become rows; other
    // entries are skipped. A category without boards still gets a section.
    if (!category) continue;
    Section section{category->categoryName, {}};
    for (const auto& row : category->boardListArr)
      if (const auto* board = std::get_if<HVBoardListTableItem>(&row)) section.boards.push_back(*board);
    sections_.push_back(std::move(section));
  }
  // False makes viewDidLoad start the fetch, so a cache without categories is treated like no
  // cache at all.
  return !sections_.empty();
}

void HVPublishBoardListViewControll::loadTableView() {
  // The table is created once, and later calls only reload it. sections_ has to be filled before
  // either, as the data source methods read it.
  if (tableView_) {
    tableView_->reloadData();
    return;
  }
  const ui::Rect screen = ui::Screen::main().bounds();
  const double top = HVTopNavigationView::kBarHeight;
  tableView_ = new ui::TableView(ui::Rect{0, top, screen.width(), screen.height() - top}, ui::TableViewStyle::Plain);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  view()->addSubview(tableView_);
}

int HVPublishBoardListViewControll::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(sections_.size());
}

int HVPublishBoardListViewControll::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(sections_.at(static_cast<std::size_t>(section)).boards.size());
}

ui::TableViewCell* HVPublishBoardListViewControll::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
  // Subviews are built only for a new cell. A reused one still carries another board's title, so
  // the text below is set every time, through the label found by tag 1.
  ui::TableViewCell* cell = table.dequeueReusableCellWithIdentifier("cell");
  const double width = ui::Screen::main().bounds().width();
  if (!cell) {
    cell = new ui::TableViewCell("cell");
    auto* title = new ui::Label(ui::Rect{10, 0, width - 20, kRowHeight});
    title->setTag(1);
    title->setFont(ui::Font::systemFont(16));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
    cell->contentView()->addSubview(title);
    // Keeps the divider a hairline: a third of a point on screens wider than 375, otherwise half a
    // point.
    const double thin = width > 375 ? 0.33 : 0.5;
    auto* line = new ui::View(ui::Rect{10, kRowHeight - thin, width - 20, thin});
    line->setContentsImage(ui::Image::named("fr_forum_wire.png"));
    cell->contentView()->addSubview(line);
  }
  const auto& board =
      sections_.at(static_cast<std::size_t>(path.section)).boards.at(static_cast<std::size_t>(path.row));
  if (auto* title = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(1))) title->setText(board.boardTitle);
  return cell;
}

ui::View* HVPublishBoardListViewControll::viewForHeaderInSection(ui::TableView&, int section) {
  auto* header = new ui::View(ui::Rect{0, 0, view()->w(), kHeaderHeight});
  header->setBackgroundColor(ui::Color::gray());
  auto* label = new ui::Label(ui::Rect{15, 0, view()->w() - 30, kHeaderHeight});
  label->setFont(ui::Font::boldSystemFont(14));
  label->setTextColor(ui::Color::white());
  label->setText(sections_.at(static_cast<std::size_t>(section)).name);
  header->addSubview(label);
  return header;
}

void HVPublishBoardListViewControll::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto& board =
      sections_.at(static_cast<std::size_t>(path.section)).boards.at(static_cast<std::size_t>(path.row));
  didSelectorWithBoardId(board.boardId.value_or(""), board.boardTitle);
}

void HVPublishBoardListViewControll::didSelectorWithBoardId(const std::string& boardId, const std::string& title) {
  // Both values are stored because the report may come later, from the popup's callback, when
  // these arguments are gone.
  boardID_ = boardId;
  boardName_ = title;
  const auto kinds = kindsOf(boardId);
  // A single kind needs no question and is reported with its own id. No kinds at all are reported
  // as nullopt, and only two or more reach the popup.
  if (kinds.size() == 1) return report(kinds.front().ID);
  if (kinds.empty()) return report(std::nullopt);
  if (popup_) popup_->deleteLater();
  popup_ = new SelectedTopIdView(view()->bounds(), [this](const SelectedView& row) { report(row.item().ID); });
  popup_->loadSlectedViewArray(kinds);
  view()->addSubview(popup_);
}

void HVPublishBoardListViewControll::report(const std::optional<std::string>& kindId) {
  // The delegate gets the choice before the screen is dismissed. Without a delegate the screen
  // still closes.
  if (delegate_) delegate_->didSelectorBoardId(boardID_, boardName_, kindId);
  backToCome();
}

// Shared by the back button and report; going back calls it directly, so the delegate hears
// nothing.
void HVPublishBoardListViewControll::backToCome() { dismissViewControllerAnimated(true); }

}  // namespace hv
