/*
 * Runs one conversation: it pages messages into msgList_, sends what the input panel delivers and
 * keeps the rows in step with the message centre. Loads run on the global queue and come back to
 * finishRefresh, which puts older rows in front, or finishLoadMore, which adds rows at the end. A
 * sent message is not added here: the centre stores it, its row comes with a later load, and a
 * notice then brings the outcome. Load and outcome can cross, so finishedSends_ keeps outcomes for
 * late pages and sameMessage keeps a message from showing twice.
 */
#include "messages/HVMsgChatRoomViewController.h"

#include <algorithm>
#include <utility>

#include "composer/HVAudioHelper.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "messages/HVMessageViewHelpers.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "topics/HVPullList.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr double kChatRoomVoiceCycleSeconds = 1.0;
// At one second a cycle this lasts over 16 minutes; drawCurrentPlayingCell stops the icon when the
// clip ends.
constexpr int kChatRoomVoiceRepeats = 999;
constexpr double kSendFailedToastSeconds = 1.5;

using ChatRoomMessages = std::vector<std::shared_ptr<HVMsgModel>>;

std::string chatRoomText(const std::optional<boost::json::value>& value) { return shownText(value); }

std::int64_t chatRoomInteger(const std::optional<boost::json::value>& value) {
  // A missing number counts as 0, which onSite reads as having no site id.
  return value ? integerOf(&*value) : 0;
}

// Only an absent type counts as text. One that is present but null gives an empty string, which
// matches no kind, so such a message offers no copying.
std::string chatRoomType(const HVMsgModel& model) { return model.type ? chatRoomText(model.type) : "text"; }

std::shared_ptr<HVMsgModel> chatRoomMessage(const char* type, std::string content) {
  // Holds just the kind and the content; sendMsgWithData adds the fields of the conversation.
  auto msg = std::make_shared<HVMsgModel>();
  msg->type = boost::json::value(type);
  msg->content = boost::json::value(std::move(content));
  return msg;
}

std::vector<ui::Image> chatRoomVoiceFrames(bool own) {
  std::vector<ui::Image> frames;
  for (int i = 1; i <= 3; ++i) {
    // Frames 1 to 3 make the playing animation; frame 0 is the still icon the cell sets itself.
    frames.push_back(ui::Image::named(std::string(own ? "fr_forum_voice_chat2_img" : "fr_forum_voice_chat_img") +
                                      std::to_string(i) + ".png"));
  }
  return frames;
}

// The sheet's buttons for a message, none when it has no sheet.
std::vector<std::string> chatRoomSheetKeys(const HVMsgModel& model) {
  const bool text = chatRoomType(model) == "text";
  const bool failedOwn = model.status == 2 && model.source == 0;
  // The order is that of the buttons on the sheet, and the click handler uses the button's index
  // to look up the key.
  if (text && failedOwn) return {"msg_alert_copy", "msg_alert_resend"};
  // For a partner's text 0 and 1 tell read from unread, for an own one sent from sending; both can
  // be copied.
  if (text && (model.status == 0 || model.status == 1)) return {"msg_alert_copy"};
  if (failedOwn) return {"msg_alert_resend"};
  return {};
}

}  // namespace

HVMsgChatRoomViewController::HVMsgChatRoomViewController(HVPmModel pmModel) : pmModel_(std::move(pmModel)) {}

HVMsgChatRoomViewController::~HVMsgChatRoomViewController() {
  auto& centre = HVMessageManager::sharedInstance();
  // The observers registered in viewDidLoad capture this screen, so they are removed before
  // anything else is torn down.
  centre.removeObserver(this);
  // Takes back the request viewDidAppear made with 1. It is done here and not in
  // viewWillDisappear, so it stays in force while another screen covers the chat.
  centre.resetHeartTime(0, this);
  auto& audio = HVAudioHelper::sharedInstance();
  audio.removeObserver(this);
  // The observer is already gone, so this stop is not reported to a screen being destroyed.
  if (audio.isPlaying()) audio.stopPlaying();
  if (!fastPublishView_) return;
  // The panel lives on this screen's view until it goes; it must not call back meanwhile.
  fastPublishView_->delegate = nullptr;
  // A panel that was never placed on a view, or was taken off it, has no parent to free it.
  if (!fastPublishView_->superview()) delete fastPublishView_.data();
}

void HVMsgChatRoomViewController::loadView() {
  HVBaseViewController::loadView();
  auto* page = view();
  const double width = ui::Screen::main().bounds().width();
  addTopBar(*page);
  // Fills the room between the top bar and the resting input bar. Its height stays fixed and is
  // the base from which the table is resized when the panel rises.
  contentView_ = new ui::View({0, kBarHeight, width, page->h() - kBarHeight - kInputBarHeight});
  contentView_->setBackgroundColor(ui::Color::black());
  page->addSubview(contentView_);
  tableView_ = new HVPullTableView({0, 0, width, contentView_->h()}, ui::TableViewStyle::Plain, "fr_forum_refresh",
                                   ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg3");
  tableView_->setDataSource(this);
  tableView_->setPullDelegate(this);
  tableView_->setPullTableViewDelegate(this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // Newer messages come through the message centre's notices, so the bottom of the list shows no
  // loading row.
  tableView_->hideLoadMoreView();
  tableView_->refreshView()->setStatusLabelArray({HVLocalizedString("msg_pull_refresh_release"),
                                                  HVLocalizedString("msg_pull_refresh_normal"),
                                                  HVLocalizedString("msg_pull_refresh_loading")});
  contentView_->addSubview(tableView_);

  std::vector<std::string> controls{std::to_string(kFastPublishVoice)};
  // Voice is offered in any case; album and camera depend on the member's right to post pictures
  // in messages.
  if (HVUserData::sharedInstance().userSettings().getAllowPostImageWithType("message", "", "")) {
    controls.push_back(std::to_string(kFastPublishAlbum));
    controls.push_back(std::to_string(kFastPublishCamera));
  }
  fastPublishView_ = new HV_FastPublishView(this, kFastPublishEmoticons, true, true, false, controls);
  fastPublishView_->delegate = this;
  // The same limit a bubble shows, so a text typed here is not cut in its own bubble.
  fastPublishView_->toolView()->setMostCharacters(HVMsgChatRoomTableViewCell::kMaxShownCharacters);
  page->addSubview(fastPublishView_);
}

void HVMsgChatRoomViewController::addTopBar(ui::View& page) {
  const double width = ui::Screen::main().bounds().width();
  auto* bar = new ui::ImageView({0, 0, width, kBarHeight});
  bar->setImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  bar->setUserInteractionEnabled(true);
  const double statusBar = kBarHeight - 44;
  auto* back = new ui::Button({0, statusBar, 44, 44});
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_n"));
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_h"), ui::StateHighlighted);
  back->addAction([this](ui::Control&) { doGoBack(); }, ui::TouchUpInside);
  back->setBackButton(true);
  bar->addSubview(back);
  // Keeps 98 free on both sides, which centres the title: on a screen 320 wide it gets 124.
  titleLabel_ = new ui::Label({98, statusBar, width - 196, 44});
  titleLabel_->setFont(ui::Font::systemFont(16));
  titleLabel_->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setText(chatRoomText(pmModel_.name));
  bar->addSubview(titleLabel_);
  page.addSubview(bar);
}

void HVMsgChatRoomViewController::viewDidLoad() {
  HVBaseViewController::viewDidLoad();
  // Observers are in place before the first load starts, so a notice that comes while it runs is
  // not lost.
  HVAudioHelper::sharedInstance().addObserver(
      this, [this](const HVAudioStateModel& state) { observeAudioWithState(state); });
  auto& centre = HVMessageManager::sharedInstance();
  for (int state : {HVMessageManager::kChatRoom, HVMessageManager::kCloseChat}) {
    centre.addObserver(this, state, [this, state](const HVMessageManager::Payload& payload) {
      if (state == HVMessageManager::kCloseChat) {
        // Only the chat on top closes; it may be destroyed by its pop, so nothing follows it.
        auto* navigation = navigationController();
        if (navigation && navigation->topViewController() == this) navigation->popViewControllerAnimated(false);
        return;
      }
      observerMessage(payload);
    });
  }
  // The first load has no anchor and asks for history. It takes the LoadMore way so that
  // finishLoadMore brings the newest row into view, without animation this first time.
  startTime_.reset();
  isHistory_ = true;
  isAnimatedSelectRow_ = false;
  getRefreshData(Load::LoadMore);
}

void HVMsgChatRoomViewController::viewWillAppear(bool animated) {
  HVBaseViewController::viewWillAppear(animated);
  // Tells the centre which conversation is open. viewWillDisappear clears it, so it has to be set
  // again whenever the reader comes back from a screen pushed over the chat.
  HVMessageManager::sharedInstance().setPmId(pmModel_.fromUid);
}

void HVMsgChatRoomViewController::viewDidAppear(bool animated) {
  HVBaseViewController::viewDidAppear(animated);
  HVMessageManager::sharedInstance().resetHeartTime(1, this);
}

void HVMsgChatRoomViewController::viewWillDisappear(bool animated) {
  HVBaseViewController::viewWillDisappear(animated);
  HVMessageManager::sharedInstance().setPmId(std::nullopt);
}

void HVMsgChatRoomViewController::doGoBack() {
  if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Loading

void HVMsgChatRoomViewController::pullRefreshViewDidTriggerRefresh(ui::View&) { getRefreshData(Load::Refresh); }

void HVMsgChatRoomViewController::pullRefreshViewDidTriggerLoadMore(ui::View&) { getRefreshData(Load::LoadMore); }

void HVMsgChatRoomViewController::getRefreshData(Load load) {
  auto* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return;
  if (load == Load::Refresh) {
    // Pulling down asks for what lies before the oldest row. An empty list has no such row and
    // asks without an anchor, as the first load does.
    startTime_ = msgList_.empty() ? std::nullopt : std::optional(chatRoomText(msgList_.front()->time));
    isHistory_ = true;
  }
  // The anchors are taken now: a later load must not move this one's.
  queue->addOperation(HVInvocationOperation::create(
      owner_,
      [pm = pmModel_, load, time = startTime_, history = isHistory_] {
        // Runs on the queue and works on the captured copies alone; the screen's members are left
        // to the completion below.
        auto& centre = HVMessageManager::sharedInstance();
        // Fetching older history leaves the conversation's read state alone; the other loads may
        // bring new messages and call this before they read the page.
        if (load == Load::LoadMore) centre.readMsgList(pm.fromUid);
        return centre.getMsgListWithPmModel(pm, time, history);
      },
      [this, load](std::shared_ptr<HVMsgListModel> page) {
        if (load == Load::Refresh) {
          finishRefresh(page);
        } else {
          finishLoadMore(page);
        }
      }));
}

void HVMsgChatRoomViewController::finishRefresh(const std::shared_ptr<HVMsgListModel>& page) {
  if (!tableView_) return;
  // Comes before the check for an empty page, so the pull header closes even when there is no
  // older history.
  tableView_->onRefreshComplete();
  if (!page || !page->msgList || page->msgList->empty()) return;
  const auto& older = *page->msgList;
  const bool hadRows = !msgList_.empty();
  // The list grows before the table is told, because the table asks for heights and cells by the
  // new row numbers.
  msgList_.insert(msgList_.begin(), older.begin(), older.end());
  std::vector<ui::IndexPath> paths;
  for (std::size_t i = 0; i < older.size(); ++i) paths.push_back({0, static_cast<int>(i)});
  tableView_->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::None);
  // The row that was first stays where the reader saw it.
  if (hadRows) {
    // With 20 older rows, the row that was 0 is now 20.
    tableView_->scrollToRowAtIndexPath({0, static_cast<int>(older.size())}, ui::TableViewScrollPosition::Top, false);
  }
}

void HVMsgChatRoomViewController::finishLoadMore(const std::shared_ptr<HVMsgListModel>& page) {
  if (!tableView_) return;
  tableView_->onRefreshComplete();
  // Rows only join at the end, so the rows seen now are those the reader sees after the reload.
  const auto visible = tableView_->indexPathsForVisibleRows();
  // One tiling for the reload and the follow: the rows at the top are never built just to be scrolled away.
  tableView_->beginUpdates();
  bool ownAppended = false;
  if (page && page->msgList) {
    for (const auto& msg : *page->msgList) {
      // A load that read the table before a send's outcome was told brings the row as it was then.
      if (const auto told = finishedSends_.find(chatRoomText(msg->time)); told != finishedSends_.end()) {
        // Done before the comparison below: sameMessage looks at status, pmid and content, so a
        // row as old as the page would not match its finished copy.
        applyFinished(*msg, told->second);
      }
      // Rows just added are searched as well, so a message that comes twice in one page is also
      // added once.
      const bool shown = std::any_of(msgList_.begin(), msgList_.end(), [&](const std::shared_ptr<HVMsgModel>& row) {
        return sameMessage(*row, *msg);
      });
      if (shown) continue;
      msgList_.push_back(msg);
      ownAppended = ownAppended || msg->source == 0;
    }
    tableView_->reloadData();
  }
  // Nothing is visible on the first load, so the row count itself is compared with kFollowRows.
  const int firstVisible = visible.empty() ? 0 : visible.front().row;
  const int rows = static_cast<int>(msgList_.size());
  // What the member just sent shows wherever they were reading.
  if (rows > 0 && (ownAppended || rows - firstVisible <= kFollowRows)) showLastRow(isAnimatedSelectRow_);
  tableView_->endUpdates();
  isAnimatedSelectRow_ = true;
}

// The scroll is set inside a block, where a table the panel is still resizing shows the size it is going to:
// scrolled by its size of the moment, the panel's slide would carry it back over the newest row.
void HVMsgChatRoomViewController::showLastRow(bool animated) {
  // Needs at least one row, which the caller checks; an empty list would give row -1.
  const ui::IndexPath last{0, static_cast<int>(msgList_.size()) - 1};
  tableView_->selectRowAtIndexPath(last, false, ui::TableViewScrollPosition::None);
  ui::Animation::animateWithDuration(animated ? ui::ScrollView::kScrollAnimationDuration : 0, [&] {
    tableView_->scrollToRowAtIndexPath(last, ui::TableViewScrollPosition::Bottom, false);
  });
}

// The message centre

void HVMsgChatRoomViewController::observerMessage(const HVMessageManager::Payload& payload) {
  const auto* finished = std::get_if<ChatRoomMessages>(&payload);
  // A notice without finished messages only says that something changed in the table, so the rows
  // are read from there.
  if (!finished || finished->empty()) {
    loadNewer();
    return;
  }
  for (const auto& msg : *finished) {
    updateMessage(*msg);
    // The first message with an error ends the round; those after it in the notice are not applied
    // here.
    if (msg->errorInfo) break;
  }
}

void HVMsgChatRoomViewController::loadNewer() {
  const auto lastFromPartner = std::find_if(msgList_.rbegin(), msgList_.rend(),
                                            [](const std::shared_ptr<HVMsgModel>& row) { return row->source == 1; });
  // Own rows are passed over, since one not yet sent has just its temporary time. Own rows after
  // the anchor that come again are dropped in finishLoadMore. Without a partner's row the earlier
  // anchor stays.
  if (lastFromPartner != msgList_.rend()) startTime_ = chatRoomText((*lastFromPartner)->time);
  isHistory_ = false;
  getRefreshData(Load::LoadMore);
}

void HVMsgChatRoomViewController::updateMessage(const HVMsgModel& finished) {
  if (!tableView_) return;
  // A sending row still has its temporary time as its time, so this key finds it. A message
  // without one matches no row.
  const std::string key = finished.tempTimeId.value_or("");
  std::vector<const HVMsgModel*> updated;
  for (const auto& row : msgList_) {
    if (key.empty() || chatRoomText(row->time) != key) continue;
    applyFinished(*row, finished);
    // applyFinished has just replaced the row's time, so the key would no longer find it; the
    // pointers remember which rows were meant.
    updated.push_back(row.get());
  }
  // Kept for loads still under way, whose page may hold the row as it was before this outcome.
  if (!key.empty()) finishedSends_.insert_or_assign(key, finished);
  // Dropped rows change the row count, so the table reloads before its visible cells are walked.
  if (!updated.empty() && dropLoadedCopies(finished, updated)) tableView_->reloadData();
  // Only the cells in view are redrawn; heights stay as they were.
  for (auto* visible : tableView_->visibleCells()) {
    auto* cell = dynamic_cast<HVMsgChatRoomTableViewCell*>(visible);
    if (!cell || !cell->currentMsgModel()) continue;
    // The row is looked up by the message the cell holds, as dropped rows may have moved it and
    // changed which time comes before it.
    const auto row = rowOf(cell->currentMsgModel().get());
    cell->setItems(cell->currentMsgModel(), row ? timeBefore(*row) : std::nullopt);
  }
}

// Copies what sending settles and leaves cellHeight and isShowTime alone, so the row keeps its
// height.
void HVMsgChatRoomViewController::applyFinished(HVMsgModel& row, const HVMsgModel& finished) {
  row.time = finished.time;
  row.pmid = finished.pmid;
  row.content = finished.content;
  row.status = finished.status;
  row.avatar = finished.avatar;
}

bool HVMsgChatRoomViewController::dropLoadedCopies(const HVMsgModel& finished,
                                                   const std::vector<const HVMsgModel*>& updated) {
  // A load that read the table between the store and this notice brought the sent message as a row of its own.
  if (!onSite(finished)) return false;
  // The updated row now equals the finished message too, so it is spared by its address; another
  // row with the same pmid and content is the copy and goes.
  return std::erase_if(msgList_, [&](const std::shared_ptr<HVMsgModel>& row) {
           return std::find(updated.begin(), updated.end(), row.get()) == updated.end() &&
                  sameMessage(*row, finished);
         }) > 0;
}

// Sent and received messages carry the site's id; an own message not sent has none yet (0, or the
// conversation's last id it was stamped with), and its temporary time names it.
bool HVMsgChatRoomViewController::onSite(const HVMsgModel& model) {
  // An own message with status 1 and pmid 57 is not on the site yet, as the 57 was merely stamped
  // on it. With status 0 the same 57 counts as its own.
  return (model.source == 1 || model.status == 0) && chatRoomInteger(model.pmid) != 0;
}

bool HVMsgChatRoomViewController::sameMessage(const HVMsgModel& shown, const HVMsgModel& loaded) {
  // A message the site has and one still waiting are never taken for the same; updateMessage
  // settles that change through the temporary time.
  if (onSite(shown) != onSite(loaded)) return false;
  if (!onSite(loaded)) return shown.source == 0 && loaded.source == 0 && chatRoomText(shown.time) == chatRoomText(loaded.time);
  // The id alone is not enough: two rows with pmid 57 but different contents both stay.
  return chatRoomInteger(shown.pmid) == chatRoomInteger(loaded.pmid) &&
         chatRoomText(shown.content) == chatRoomText(loaded.content);
}

std::optional<std::size_t> HVMsgChatRoomViewController::rowOf(const HVMsgModel* model) const {
  // Compares addresses, not contents, so two equal texts keep their own rows.
  const auto found = std::find_if(msgList_.begin(), msgList_.end(),
                                  [model](const std::shared_ptr<HVMsgModel>& row) { return row.get() == model; });
  if (found == msgList_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - msgList_.begin());
}

HVMsgChatRoomTableViewCell::Time HVMsgChatRoomViewController::timeBefore(std::size_t row) const {
  // Without a time before it, the first row gets its time strip.
  if (row == 0 || row > msgList_.size()) return std::nullopt;
  return msgList_[row - 1]->time;
}

// Sending

bool HVMsgChatRoomViewController::respondsTo(Method method) const {
  // Names the five panel callbacks this screen implements; another one needs its entry here as
  // well.
  return method == DoSendWithText || method == DoImagePickAndPhotoPath || method == DoImagesPick ||
         method == RecordingEndWithFileUrlAndRecordTime || method == ChangeHightWith;
}

void HVMsgChatRoomViewController::HV_FastPublishViewDoSendWithText(const std::string& text) {
  // The panel is cleared before the message is stored. If the store fails, keepUnstored puts the
  // text back.
  fastPublishView_->fastPublishViewSendSucceed();
  sendMsgWithData({chatRoomMessage("text", text)});
}

void HVMsgChatRoomViewController::HV_FastPublishViewDoImagesPick(const HVAssetArray& assets) {
  // The picks are taken first: the array is the picker's own, and the panel's reset empties the picker.
  ChatRoomMessages messages;
  // No array gives no messages, and sendMsgWithData ignores an empty list, though the panel is
  // still reset.
  if (assets) {
    for (const auto& asset : *assets) messages.push_back(chatRoomMessage("image", asset.url()));
  }
  fastPublishView_->AttachmentFastPublishViewSendSucceed();
  sendMsgWithData(std::move(messages));
}

void HVMsgChatRoomViewController::HV_FastPublishViewDoImagePick(const ui::Image& image, const std::string& photoPath) {
  ChatRoomMessages messages;
  // The picture serves as a check here; the message carries just the path.
  if (!image.isNull() && !photoPath.empty()) messages.push_back(chatRoomMessage("image", photoPath));
  fastPublishView_->AttachmentFastPublishViewSendSucceed();
  sendMsgWithData(std::move(messages));
}

void HVMsgChatRoomViewController::HV_FastPublishViewRecordingEndWithFileUrl(const std::string& mp3,
                                                                             const std::string&) {
  fastPublishView_->AttachmentFastPublishViewSendSucceed();
  sendMsgWithData({chatRoomMessage("audio", mp3)});
}

void HVMsgChatRoomViewController::sendMsgWithData(std::vector<std::shared_ptr<HVMsgModel>> data) {
  if (data.empty()) return;
  for (auto& msg : data) {
    // Names the conversation even though the member is the writer; source tells whose message it
    // is.
    msg->fromUid = pmModel_.fromUid;
    msg->pmid = pmModel_.lastPmId;
    msg->plid = pmModel_.plid;
    msg->avatar = pmModel_.avatar;
  }
  queue(std::move(data), false);
}

void HVMsgChatRoomViewController::resendMessage(const std::shared_ptr<HVMsgModel>& model) {
  // The conversation may have moved on since the first try, so its ids are stamped again. The same
  // object is sent, so the failed row itself takes the new state.
  model->pmid = pmModel_.lastPmId;
  model->plid = pmModel_.plid;
  queue({model}, true);
}

void HVMsgChatRoomViewController::queue(std::vector<std::shared_ptr<HVMsgModel>> messages, bool isReSend) {
  auto* queue = HVAppGlobals::shared().globalQueue();
  if (!queue) return;
  queue->addOperation(HVInvocationOperation::create(
      owner_,
      [messages, isReSend] {
        // Both lambdas copy the vector but share the messages it points to, so the completion sees
        // the very objects the centre was given.
        return std::make_shared<bool>(HVMessageManager::sharedInstance().sendMsgWithArray(messages, isReSend));
      },
      [this, messages, isReSend](std::shared_ptr<bool> stored) {
        // No result counts as a failed store.
        if (!stored || !*stored) keepUnstored(messages, isReSend);
      }));
}

// Messages the table would not take were neither shown nor sent: a new text goes back into the box.
void HVMsgChatRoomViewController::keepUnstored(const std::vector<std::shared_ptr<HVMsgModel>>& messages,
                                               bool isReSend) {
  bool textBack = false;
  for (const auto& msg : messages) {
    // A resent message still has its row in the chat, and a picture or clip cannot go back into
    // the text box; these get the notice alone.
    if (isReSend || chatRoomType(*msg) != "text" || !fastPublishView_) continue;
    const std::string text = chatRoomText(msg->content);
    const std::string typed = fastPublishView_->text();
    // Ahead of what the member typed since, so neither is lost.
    fastPublishView_->toolView()->resetText(typed.empty() || typed == text ? text : text + "\n" + typed);
    textBack = true;
  }
  HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString(textBack ? "HV_Topic_reply_failed" : "msg_send_failed"),
                                      kSendFailedToastSeconds);
}

// The table gives up the room the panel covers and keeps its last rows where they were: moved up whole, a
// short conversation slid behind the top bar, out of reach, while the member answered it.
void HVMsgChatRoomViewController::HV_FastPublishViewChangeHightWith(double visibleHeight) {
  if (!tableView_ || !contentView_) return;
  // A panel standing 216 above the resting input bar leaves a table of 284 in a content view of
  // 500.
  const double height = contentView_->h() - (visibleHeight - kInputBarHeight);
  ui::Animation::animateWithDuration(kPanelShiftSeconds, [table = tableView_, height] {
    if (!table) return;
    // Read in the block: a list still moving is kept where it is going.
    const double lowest = std::max(0.0, table->contentSize().height - height);
    // Keeps the lower edge still. A table 500 high at offset 500 over 1000 of content, shrunk to
    // 284, moves to 500 + 500 - 284 = 716. Content of 200 fits whole, so the limit is 0 and it
    // stays at the top. This is worked out before setH, since it reads the old height.
    const double offset = std::clamp(table->contentOffset().y + table->h() - height, 0.0, lowest);
    table->setH(height);
    table->setContentOffset({table->contentOffset().x, offset});
  });
}

// The cells

ui::TableViewCell* HVMsgChatRoomViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) {
  auto* cell = dequeueCell<HVMsgChatRoomTableViewCell>(table, "Cell");
  cell->cellDelegate = this;
  const auto row = static_cast<std::size_t>(path.row);
  // The sign is tested as well, because a negative row turned into size_t would be a huge number.
  if (path.row < 0 || row >= msgList_.size()) return cell;
  cell->setItems(msgList_[row], timeBefore(row));
  cell->setTag(path.row);
  // Follows setItems, since it compares the cell's new message with the clip being played; a
  // reused cell may still be animating for another one.
  drawCurrentPlayingCell(cell, 0);
  return cell;
}

std::optional<double> HVMsgChatRoomViewController::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                        const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row < 0 || row >= msgList_.size()) return 0.0;
  // Uses the same earlier time as the drawing, so height and cell agree about the time strip.
  return HVMsgChatRoomTableViewCell::getCellHeight(*msgList_[row], timeBefore(row));
}

void HVMsgChatRoomViewController::clickItem(const std::shared_ptr<HVMsgModel>& model) {
  const std::string type = chatRoomType(*model);
  const std::string content = chatRoomText(model->content);
  if (type == "audio") {
    auto& audio = HVAudioHelper::sharedInstance();
    // A second tap on the clip being played stops it; a tap on another clip starts that one.
    if (audio.audioList().getCurrentAudioPath() == content && audio.isPlaying()) {
      audio.stopPlaying();
    } else {
      // A partner's clip comes from the site, never from this device's files.
      audio.playWithPath(content, model->source == 1 ? HVAudioHelper::LocalFiles::Refused : HVAudioHelper::LocalFiles::Allowed);
    }
    return;
  }
  if (type != "image") return;
  // Gathers the chat's pictures in row order, so the preview can page through them. It opens at
  // the first equal address: in a, b, a, tapping the last one starts at 0.
  std::vector<std::string> urls;
  for (const auto& row : msgList_) {
    if (chatRoomType(*row) == "image") urls.push_back(chatRoomText(row->content));
  }
  const auto at = std::find(urls.begin(), urls.end(), content);
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(
      urls, at == urls.end() ? 0 : static_cast<int>(at - urls.begin()));
}

void HVMsgChatRoomViewController::longClickItem(const std::shared_ptr<HVMsgModel>& model) {
  const auto keys = chatRoomSheetKeys(*model);
  // A partner's picture, for one, has neither copy nor resend, so no sheet opens.
  if (keys.empty()) return;
  std::vector<std::string> titles;
  for (const auto& key : keys) titles.push_back(HVLocalizedString(key));
  // The sheet keeps the message itself: rows inserted above it meanwhile must not move its choice.
  sheetMessage_ = model;
  auto* sheet = new ui::ActionSheet({}, this, HVLocalizedString("msg_alert_cancel"), {}, titles);
  sheet->setTag(static_cast<int>(rowOf(model.get()).value_or(0)));
  sheet->showInView(view());
}

void HVMsgChatRoomViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  // Taking the message out also clears it, so one sheet acts at most once.
  const auto model = std::exchange(sheetMessage_, nullptr);
  if (!model) return;
  // The keys are worked out again, as the message may have changed while the sheet was open. If a
  // failed text was sent meanwhile, just copy is left and a tap on the second button does nothing,
  // so it is not sent twice.
  const auto keys = chatRoomSheetKeys(*model);
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(keys.size())) return;
  if (keys[static_cast<std::size_t>(buttonIndex)] == "msg_alert_copy") {
    ui::Pasteboard::general().setString(chatRoomText(model->content));
  } else {
    resendMessage(model);
  }
}

void HVMsgChatRoomViewController::clickHead(const std::string& uid) {
  HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(uid);
}

// Voice

void HVMsgChatRoomViewController::observeAudioWithState(const HVAudioStateModel& state) {
  if (state.state == HVAudioHelper::Playing || state.state == HVAudioHelper::Stopped) {
    // The 0 leaves a playing cell's length as it is, while a stopped cell has its length cleared.
    drawCurrentPlayingCell(nullptr, 0);
  } else if (state.state == HVAudioHelper::Progress) {
    drawCurrentPlayingCell(nullptr, state.duration);
  }
}

void HVMsgChatRoomViewController::drawCurrentPlayingCell(HVMsgChatRoomTableViewCell* cell, std::int64_t duration) {
  auto& audio = HVAudioHelper::sharedInstance();
  const auto current = audio.audioList().getCurrentAudioPath();
  // Until some clip has been chosen there is nothing to animate or to stop.
  if (!current || !tableView_) return;
  const auto draw = [&](HVMsgChatRoomTableViewCell& target, bool showLength) {
    const auto& msg = target.currentMsgModel();
    auto* icon = target.contentAudioView();
    // Matching goes by the clip's address, so rows that hold the same clip animate together.
    if (msg && chatRoomText(msg->content) == *current && audio.isPlaying()) {
      // Progress reports keep coming while a clip plays; starting the animation again on each
      // would throw it back to its first frame.
      if (!icon->isAnimating()) {
        icon->setAnimationImages(chatRoomVoiceFrames(msg->source == 0));
        icon->setAnimationDuration(kChatRoomVoiceCycleSeconds);
        icon->setAnimationRepeatCount(kChatRoomVoiceRepeats);
        icon->startAnimating();
      }
      // Twelve seconds shows as 12''.
      if (showLength && duration > 0) target.contentAudioTimeView()->setText(std::to_string(duration) + "''");
      return;
    }
    icon->stopAnimating();
    if (showLength) target.contentAudioTimeView()->setText("");
  };
  if (cell) {
    // A cell just being set up gets its icon but no length, which the next progress report brings.
    draw(*cell, false);
    return;
  }
  for (auto* visible : tableView_->visibleCells()) {
    if (auto* chatCell = dynamic_cast<HVMsgChatRoomTableViewCell*>(visible)) draw(*chatCell, true);
  }
}

}  // namespace hv
