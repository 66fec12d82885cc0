#include "messages/HVMsgUserListComponentView.h"

#include <algorithm>
#include <utility>

#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMessageViewHelpers.h"
#include "messages/HVMsgUserListTableViewCell.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "topics/rows/HVRowSettings.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

constexpr double kErrorSeconds = 1.0;
constexpr double kServerFetchDelay = 1.0;

// A logout leaves an empty token behind, so only a real one counts.
bool loggedIn() { return HVUserData::sharedInstance().currentUserValue("token").value_or("").size() > 1; }

void showBadge(ui::Button* badge, const std::string& count) {
  if (!badge) return;
  const auto title = unreadBadgeTitle(count);
  badge->setHidden(!title);
  if (title) badge->setTitle(*title);
}

}  // namespace

HVMsgUserListComponentView::HVMsgUserListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
      this, [this](const HVNotification&) { observerHVUserLoginNotification(); });
  auto& centre = HVMessageManager::sharedInstance();
  for (int state : {HVMessageManager::kUserList, HVMessageManager::kShowUserList}) {
    centre.addObserver(this, state, [this, state](const HVMessageManager::Payload& payload) {
      observerMessage(state, std::get_if<boost::json::object>(&payload));
    });
  }
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->hideLoadMoreView();
  observerHVUserLoginNotification();
}

HVMsgUserListComponentView::~HVMsgUserListComponentView() {
  HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this);
  HVMessageManager::sharedInstance().removeObserver(this);
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

void HVMsgUserListComponentView::observerHVUserLoginNotification() {
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  ++loginGeneration_;
  if (loggedIn()) {
    // The stored copy at once, the site's a second later.
    isCache_ = true;
    serverAnswered_ = false;
    reloadTableView();
    ui::DelayedCall::performAfterDelay(kServerFetchDelay, owner_.guard([this] { reloadTableView(); }), this);
    return;
  }
  tableView_->setTableHeaderView(nullptr);
  atNumberBtn_ = replyNumberBtn_ = friendNumberBtn_ = nullptr;
  msgListModel_.reset();
  tableView_->reloadData();
}

void HVMsgUserListComponentView::reloadTableView() {
  loadAtReplyView();
  fetch(false);
}

void HVMsgUserListComponentView::pullRefreshViewDidTriggerRefresh(ui::View&) { fetch(true); }

void HVMsgUserListComponentView::fetch(bool refreshing) {
  auto* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return;
  // Which copy to read is decided now, on the main thread.
  const bool cache = std::exchange(isCache_, false);
  queue->addOperation(HVInvocationOperation::create(
      owner_, [cache] { return HVMessageManager::sharedInstance().getPmSessionlistWithCache(cache); },
      [this, cache, refreshing, generation = loginGeneration_](std::shared_ptr<HVMsgListModel> model) {
        if (refreshing) tableView_->onRefreshComplete();
        // A fetch from before the last login or logout speaks for another member.
        if (generation == loginGeneration_) showFetched(model, cache);
      }));
}

void HVMsgUserListComponentView::showFetched(const std::shared_ptr<HVMsgListModel>& model, bool fromCache) {
  if (fromCache && serverAnswered_) return;  // the stored copy never covers what the site said
  if (model && !model->rs) {
    HVAlertViewShowWithTitleAutoDismiss(model->errorInfo.value_or(""), kErrorSeconds);
    return;
  }
  if (!fromCache) serverAnswered_ = true;
  // Nothing stored yet keeps what is shown; nobody logged in empties it.
  if (!model && fromCache) return;
  msgListModel_ = model;
  tableView_->reloadData();
}

ui::Button* HVMsgUserListComponentView::addEntry(ui::View& header, int index, const char* icon, const char* titleKey,
                                                 int counterType) {
  const double width = ui::Screen::main().bounds().width();
  auto* strip = new ui::View({0, kEntryHeight * index, width, kEntryHeight});
  auto* button = new ui::Button({0, 0, width, kEntryHeight});
  button->setBackgroundImage(HVGetImageWithColor(ui::Color::skin("fr_forum_card_bg_press_color")),
                             ui::StateHighlighted);
  button->addAction(
      [counterType](ui::Control&) {
        if (counterType == HVMessageManager::kAtType) HVNavigationHelper::HVNAvigationHelperPushToAtNoticeListView();
        if (counterType == HVMessageManager::kReplyType)
          HVNavigationHelper::HVNAvigationHelperPushToReplyNoticeListView();
        if (counterType == HVMessageManager::kFriendType)
          HVNavigationHelper::HVNAvigationHelperPushToFriendNoticeListView();
      },
      ui::TouchUpInside);
  strip->addSubview(button);
  auto* iconView = new ui::ImageView({8, 8, 45, 45});
  iconView->setImage(ui::Image::named(std::string(icon) + ".png"));
  iconView->setCornerRadius(5);
  iconView->setClipsToBounds(true);
  strip->addSubview(iconView);
  auto* badge = new ui::Button({46, 4, 14, 14});
  badge->setBackgroundImage(ui::Image::named("fr_forum_point.png"));
  badge->titleLabel()->setFont(ui::Font::systemFont(10));
  showBadge(badge, HVMessageManager::sharedInstance().getMessageUnReadCountWithType(counterType));
  strip->addSubview(badge);
  auto* title = new ui::Label({69, 8, width - 69, 45});
  title->setFont(ui::Font::systemFont(16));
  title->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  title->setText(HVLocalizedString(titleKey));
  strip->addSubview(title);
  const double line = hairline(width);
  auto* wire = new ui::ImageView({0, kEntryHeight - line, width, line});
  wire->setImage(ui::Image::named("fr_forum_wire.png"));
  strip->addSubview(wire);
  auto* arrow = new ui::ImageView({width - 16, 24, 8, 13});
  arrow->setImage(ui::Image::named("fr_forum_squre_arrow.png"));
  strip->addSubview(arrow);
  header.addSubview(strip);
  return badge;
}

void HVMsgUserListComponentView::loadAtReplyView() {
  const double width = ui::Screen::main().bounds().width();
  auto* header = new ui::ImageView({0, 0, width, 3 * kEntryHeight});
  header->setImage(ui::Image::named("fr_forum_bg3.png"));
  header->setUserInteractionEnabled(true);
  atNumberBtn_ = addEntry(*header, 0, "fr_forum_card_news_button1", "msg_userlist_at", HVMessageManager::kAtType);
  replyNumberBtn_ =
      addEntry(*header, 1, "fr_forum_card_news_button2", "msg_userlist_reply", HVMessageManager::kReplyType);
  friendNumberBtn_ =
      addEntry(*header, 2, "fr_forum_card_news_button3", "msg_userlist_friend", HVMessageManager::kFriendType);
  tableView_->setTableHeaderView(header);
}

void HVMsgUserListComponentView::observerMessage(int state, const boost::json::object* counts) {
  if (state == HVMessageManager::kShowUserList) {
    auto* navigation = HVAppGlobals::shared().navigationController();
    if (navigation && parentViewController()) navigation->popToViewController(parentViewController(), true);
    return;
  }
  if (!counts) {
    if (loggedIn()) reloadTableView();
    return;
  }
  const std::pair<const char*, ui::Button*> badges[] = {
      {"atCount", atNumberBtn_}, {"replyCount", replyNumberBtn_}, {"friendCount", friendNumberBtn_}};
  for (const auto& [key, badge] : badges) {
    if (const auto* count = counts->if_contains(key); count && count->is_string()) {
      showBadge(badge, std::string(count->as_string()));
    }
  }
}

void HVMsgUserListComponentView::viewWillAppear(bool) { HVMessageManager::sharedInstance().setShowPmlist(true); }

void HVMsgUserListComponentView::viewWillDisappear(bool) { HVMessageManager::sharedInstance().setShowPmlist(false); }

void HVMsgUserListComponentView::viewDidAppear(bool) { tableView_->setContentInset({}); }

int HVMsgUserListComponentView::numberOfRowsInSection(ui::TableView&, int) {
  return msgListModel_ ? static_cast<int>(msgListModel_->pmList.size()) : 0;
}

ui::TableViewCell* HVMsgUserListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dequeueCell<HVMsgUserListTableViewCell>(table, "Cell");
  cell->setLongClickItem([this](const std::shared_ptr<HVPmModel>& model) { longClickItem(model); });
  const auto& rows = msgListModel_->pmList;
  if (path.row >= 0 && path.row < static_cast<int>(rows.size()))
    cell->setItems(rows[static_cast<std::size_t>(path.row)]);
  return cell;
}

std::optional<double> HVMsgUserListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                       const ui::IndexPath&) {
  return HVMsgUserListTableViewCell::kHeight;
}

void HVMsgUserListComponentView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  if (!msgListModel_ || path.row < 0 || path.row >= static_cast<int>(msgListModel_->pmList.size())) return;
  route::ChatRoom args{*msgListModel_->pmList[static_cast<std::size_t>(path.row)]};
  HVNavigationHelper::push(
      HVScreenRegistry::shared().makeController("HVMsgChatRoomViewController", args, args.pmModel.fromUid));
}

void HVMsgUserListComponentView::longClickItem(const std::shared_ptr<HVPmModel>& model) {
  if (!msgListModel_) return;
  const auto& rows = msgListModel_->pmList;
  const auto found = std::find(rows.begin(), rows.end(), model);
  if (found == rows.end()) return;
  auto* sheet =
      new ui::ActionSheet({}, this, HVLocalizedString("msg_alert_cancel"), {}, {HVLocalizedString("msg_alert_delete")});
  sheet->setTag(static_cast<int>(found - rows.begin()));
  // The sheet keeps the conversation itself: a reload while it is up may put another one at its row.
  sheetConversation_ = model;
  sheet->showInView(this);
}

void HVMsgUserListComponentView::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  const auto pm = std::exchange(sheetConversation_, nullptr);
  if (buttonIndex != 0 || !pm || !msgListModel_) return;
  // A reload brings new rows for the same conversations; one no longer listed is gone, and nothing is deleted.
  const auto& rows = msgListModel_->pmList;
  if (std::none_of(rows.begin(), rows.end(), [&](const std::shared_ptr<HVPmModel>& row) {
        return row->fromUid == pm->fromUid && shownText(row->plid) == shownText(pm->plid);
      })) {
    return;
  }
  auto* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return;
  // The row goes when the site confirms: the message centre's reload then brings the list without it.
  const std::string plid = shownText(pm->plid);
  const std::string partner = pm->toUserId ? shownText(pm->toUserId) : pm->fromUid;
  queue->addOperation(HVInvocationOperation::create(
      owner_,
      [plid, partner] { return std::make_shared<bool>(HVMessageManager::sharedInstance().deletePlid(plid, partner)); },
      [](std::shared_ptr<bool>) {}));
}

}  // namespace hv
