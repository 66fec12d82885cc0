/*
 * Shows the stored drafts in a table whose rows index draftList_, a copy of the store's list
 * without the posts being sent. Both an appearance of the screen and a failed send end in
 * showDrafts(), which marks the drafts seen and reads the list again. The top bar is not updated
 * in place: each switch between editing and done builds a new one, whose button type comes back to
 * topNavBarButtonClick. A deletion changes the copy, the store and the table in that order.
 */
#include "composer/drafts/HVDraftBoxViewController.h"

#include <QPointer>
#include <boost/json.hpp>

#include "api/HVModuleModel.h"
#include "composer/HVPublishDraft.h"
#include "composer/HVSendTopicHelper.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"

namespace hv {

namespace {

// Describes the top bar. The button's type, not its localized title, is what topNavBarButtonClick
// compares, so the two strings must match there. Without an edit offer the bar has a title alone.
std::shared_ptr<HVModuleModel> boxModule(bool editing, bool offersEdit) {
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString("usercenter_my_draftBox");
  if (!offersEdit) return module;
  auto button = std::make_shared<HVComponentModel>();
  button->title = HVLocalizedString(editing ? "usercenter_my_done" : "usercenter_my_edit");
  button->type = editing ? "Done" : "Edit";
  module->rightTopbarList.push_back(button);
  return module;
}

ui::Label* smallLabel(const ui::Rect& frame) {
  auto* label = new ui::Label(frame);
  label->setTextColor(ui::Color::skin("fr_forum_text4_flat_other_normal_color"));
  label->setFont(ui::Font::systemFont(12));
  return label;
}

// A post on its way is no draft to open: sent again it would post twice. It comes back if its send fails.
std::vector<HVPublishDraftModel> openableDrafts() {
  auto drafts = HVPublishDraft::getDraftList();
  std::erase_if(drafts, [](const HVPublishDraftModel& draft) { return draft.sending; });
  return drafts;
}

// The saved time as the lists show times: seconds in the table, milliseconds to the relative-time text.
std::string savedWhen(const std::string& draftTime) {
  long long seconds = 0;
  try {
    // stoll throws on text that does not start with a number and on one too large for long long;
    // either way the row shows no time.
    seconds = std::stoll(draftTime);
  } catch (const std::exception&) {
    return {};
  }
  const boost::json::value stamp(std::to_string(seconds * 1000));
  return intervalSinceNowWithYYMMDD(&stamp).value_or("");
}

// Appearing counts too, because viewWillAppear may already have read the list by then.
bool onScreen(const ui::ViewController& screen) {
  return screen.appearance() == ui::ViewController::Appearance::Appearing ||
         screen.appearance() == ui::ViewController::Appearance::Appeared;
}

}  // namespace

// The observer's block holds a bare this, so it must not outlive the screen.
HVDraftBoxViewController::~HVDraftBoxViewController() { HVNotificationCenter::removeObserver(this); }

void HVDraftBoxViewController::loadView() {
  HVBaseViewController::loadView();
  // Set before loadTopNav, which reads it to decide whether the bar gets an edit button.
  offersEdit_ = !openableDrafts().empty();
  loadTopNav(false);
  const ui::Rect screen = ui::Screen::main().bounds();
  const double top = HVTopNavigationView::kBarHeight;
  tableView_ = new HVPullTableView(ui::Rect{0, top, screen.width(), screen.height() - top}, ui::TableViewStyle::Plain,
                                   "fr_forum_refresh", ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  tableView_->setDataSource(this);
  tableView_->setPullTableViewDelegate(this);
  tableView_->refreshView()->setHidden(true);
  tableView_->loadMoreView()->setHidden(true);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  view()->addSubview(tableView_);
  // A post sent from here comes back when its send fails, while the box may be on screen again.
  HVNotificationCenter::addObserver(this, HVSendTopicHelper::kFailedPostKeptNotification,
                                    [this](const HVNotification&) {
                                      // Off screen nothing is done: the drafts would be marked
                                      // seen unseen, and viewWillAppear reads the list again
                                      // anyway.
                                      if (onScreen(*this)) showDrafts();
                                    });
}

void HVDraftBoxViewController::loadTopNav(bool editing) {
  // On the first call navView_ is null and the delete does nothing; later calls drop the old bar
  // before its successor is added.
  delete navView_;
  navView_ = new HVTopNavigationView();
  view()->addSubview(navView_);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The block can find its own bar gone, since every switch of mode deletes it. QPointer turns
  // null then, just as the weak pointer expires with the screen.
  QPointer<HVTopNavigationView> bar(navView_);
  navView_->setupInitAndNeedBackButton(
      true,
      [this, weak, bar](ui::View*) {
        if (!weak.lock() || !bar) return;
        const auto& tapped = bar->selectedComponentModel();
        if (tapped && tapped->type) topNavBarButtonClick(*tapped->type);
      },
      boxModule(editing, offersEdit_), std::nullopt);
}

void HVDraftBoxViewController::topNavBarButtonClick(const std::string& type) {
  if (type != "Edit" && type != "Done") return;
  // Worked out before loadTopNav runs, because type may refer to a string owned by the bar that
  // loadTopNav deletes.
  const bool editing = type == "Edit";
  tableView_->setEditing(editing, true);
  loadTopNav(editing);
}

void HVDraftBoxViewController::viewWillAppear(bool animated) {
  HVBaseViewController::viewWillAppear(animated);
  showDrafts();
}

void HVDraftBoxViewController::showDrafts() {
  HVPublishDraft::updateDaftLstIsNewDraft();
  reloadDraftBoxData();
}

void HVDraftBoxViewController::reloadDraftBoxData() {
  // The list is replaced before reloadData because the table takes its row count and texts from
  // draftList_.
  draftList_ = openableDrafts();
  tableView_->reloadData();
  hiddenAndShowEmptyNotice(draftList_.empty());
}

void HVDraftBoxViewController::hiddenAndShowEmptyNotice(bool show) {
  // The label is made on the first call, hidden or not, and afterwards just shown or hidden. It
  // needs view(), so the screen must be loaded first.
  if (!infoLabel_) {
    infoLabel_ = new ui::Label(ui::Rect{0, view()->h() / 2 - 20, 200, 40});
    infoLabel_->setFont(ui::Font::systemFont(16));
    infoLabel_->setNumberOfLines(2);
    infoLabel_->setCenterX(ui::Screen::main().bounds().width() / 2);
    infoLabel_->setTextColor(ui::Color::skin("fr_forum_text4_desc2_normal_color"));
    infoLabel_->setTextAlignment(ui::TextAlignment::Center);
    infoLabel_->setText(HVLocalizedString("draftBox_notice_empty"));
    view()->addSubview(infoLabel_);
  }
  infoLabel_->setHidden(!show);
}

ui::TableViewCell* HVDraftBoxViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  ui::TableViewCell* cell = table.dequeueReusableCellWithIdentifier("cell");
  // The separator and the time label are added once, when a cell is made. A reused cell already
  // has them, and its time label is found by kTimeTag.
  if (!cell) {
    cell = new ui::TableViewCell("cell");
    cell->textLabel()->setNumberOfLines(2);
    cell->textLabel()->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
    const double width = view()->w();
    const double thin = ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5;
    // At 79.5 a line of 0.5 ends exactly at the 80-point row height, so the next row does not
    // cover it.
    auto* separator = new ui::View(ui::Rect{10, 79.5, width - 20, thin});
    separator->setContentsImage(ui::Image::named("fr_forum_wire.png"));
    cell->contentView()->addSubview(separator);
    auto* time = smallLabel(ui::Rect{width - 80, 60, 70, 12});
    time->setTag(kTimeTag);
    time->setTextAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(time);
  }
  // A negative row becomes a huge unsigned number, so the one comparison below rejects it along
  // with rows past the end.
  const auto row = static_cast<std::size_t>(path.row);
  if (row >= draftList_.size()) return cell;
  const auto& draft = draftList_[row];
  if (auto* time = dynamic_cast<ui::Label*>(cell->contentView()->viewWithTag(kTimeTag)))
    time->setText(savedWhen(draft.draftTime));
  // A draft without a title shows its content, and an empty text if it has neither.
  cell->textLabel()->setText(isEmpty(draft.title) ? draft.content.value_or("") : *draft.title);
  return cell;
}

void HVDraftBoxViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                  const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (row >= draftList_.size()) return;
  // A copy, not a reference: the erase below would leave a reference pointing at another draft or
  // past the end.
  const HVPublishDraftModel draft = draftList_[row];
  // Erased before the table is told, so that numberOfRowsInSection already gives the smaller count
  // when the row is removed.
  draftList_.erase(draftList_.begin() + static_cast<std::ptrdiff_t>(row));
  HVPublishDraft::removeDraftWith(draft);
  table.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Bottom);
}

void HVDraftBoxViewController::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (row >= draftList_.size()) return;
  // The composer gets its own copy, so a later reload of draftList_ cannot change the draft it has
  // open.
  HVNavigationHelper::HVNavigationHelperPushToDraftPublishWith(std::make_shared<HVPublishDraftModel>(draftList_[row]));
}

}  // namespace hv
