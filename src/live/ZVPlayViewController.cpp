/*
 * Runs the watch screen of one video: it stacks cover, player, chat and buttons, then requests the
 * video's details. doRequestResult decides what follows: an expired token leads to a new bind and
 * another request, a live reply joins the chat room and starts the player, and any other
 * successful reply shows photos and removes the chat views. Player states and chat messages come
 * back as callbacks that switch the notices or steer the player. currentVideoModel_ is set by the
 * first successful reply, so handlers that can run earlier check it.
 */
#include "live/ZVPlayViewController.h"

#include <algorithm>

#include "api/HVShareMode.h"
#include "api/live/ZVGetVideoInfoService.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVAnalytics.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVPackageInfo.h"
#include "framework/HVSlipNavigationController.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVGradientColorView.h"
#include "live/ZVLiveGlobals.h"
#include "live/ZVLiveShowExtendViewPlayErrView.h"
#include "live/ZVLiveShowPhotoBrowseView.h"
#include "live/ZVLiveShowVideoInfoViewStyle2.h"
#include "live/ZVRtmpPlayView.h"
#include "live/ZVUserInfoView.h"
#include "api/live/ZVLiveCredentials.h"
#include "core/HVJson.h"
#include "platform/Keyboard.h"
#include "platform/ActionSheet.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "share/HVShareFerrunHelp.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

ZVPlayViewController::ZVPlayViewController(ZVLiveVideoModel videoModel) : videoModel_(std::move(videoModel)) {}

// Stops what could still call in: the chat view's timer, the room, a pending rebind and the
// notification handlers, which hold a raw this. After goBack the room is already left and
// leaveRoom does nothing.
ZVPlayViewController::~ZVPlayViewController() {
  if (messageView_) messageView_->stopTimer();
  leaveRoom();
  if (rebindTimer_) rebindTimer_->invalidate();
  HVNotificationCenter::removeObserver(this);
}

// The label is fitted to its text first, and the pill takes its width from it: a text 60 points
// wide gives a pill of 70, with 5 on each side. The pill is returned unattached, so the caller
// places and adds it.
ui::ImageView* ZVPlayViewController::makePill(const std::string& text, double fontSize) const {
  auto* pill = new ui::ImageView(stretchableImageWithImage("video_detail_icon5@2x.png"));
  auto* label = new ui::Label(ui::Rect{5, 4, 0, 0});
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ZVSkinColorWithKeyWord("video_detail_title_color"));
  label->setFont(ui::Font::systemFont(fontSize));
  label->setText(text);
  label->sizeToFit();
  pill->addSubview(label);
  pill->setSize({label->w() + 10, 23});
  return pill;
}

// Adds the button at once, so the order of the calls is also the order in which the buttons are
// stacked.
ui::Button* ZVPlayViewController::makeButton(const ui::Rect& frame, const char* normal, const char* highlighted) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(ui::Image::named(normal));
  button->setBackgroundImage(ui::Image::named(highlighted), ui::StateHighlighted);
  view()->addSubview(button);
  return button;
}

void ZVPlayViewController::viewDidLoad() {
  const auto screen = ui::Screen::main().bounds();
  const double width = screen.width(), height = screen.height();
  auto* root = view();
  auto* background = new ZVGradientColorView(root->bounds());
  background->setStartColor(ui::Color::fromHexString("#0e0f0e"));
  background->setEndColor(ui::Color::fromHexString("#2b2b2b"));
  root->addSubview(background);
  netErrView_ = makePill(HVLocalizedString("ZV_LiveShow_net_error"), 12);
  waitView_ = makePill(HVLocalizedString("ZV_LiveShow_wait_show"), 14);
  waitView_->setOrigin({root->w() / 2 - waitView_->w() / 2, height / 2 - 20});
  root->addSubview(waitView_);
  // Four thirds of the screen's width, so the picture fills the height of a tall screen.
  playView_ = new ZVRtmpPlayView(ui::Rect{(width - width / 0.75) / 2, 0, width / 0.75, height});
  // The waiting pill was added earlier, so the player is put beneath it to keep the text readable.
  // On a 300-point screen the player is 400 wide and starts at -50, which cuts 50 points off each
  // side.
  root->insertSubviewBelow(playView_, waitView_);
  // Needs playView_ in place, because the cover is inserted right below it.
  makeCover();
  messageView_ = new ZVChatRoomMessageView(root->bounds(), false, "");
  root->addSubview(messageView_);
  // Comes after messageView_ is added, since the strip is inserted directly above that view.
  makeChatRoomView();
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillHideNotification,
                                    [this](const HVNotification&) { showFootButtons(true); });
  HVNotificationCenter::addObserver(this, ui::Application::kWillResignActiveNotification,
                                    [this](const HVNotification&) { applicationWillResignActive(); });
  HVNotificationCenter::addObserver(this, ui::Application::kDidBecomeActiveNotification,
                                    [this](const HVNotification&) { applicationDidBecomeActive(); });
  errView_ = new ZVLiveShowExtendViewPlayErrView(ui::Rect{0, 0, width, height});
  // Stays hidden until the player reports state 7 or 8.
  errView_->setHidden(true);
  root->addSubview(errView_);
  netErrView_->setOrigin({width / 2 - netErrView_->w() / 2, height - 250});
  netErrView_->setHidden(true);
  root->addSubview(netErrView_);
  errView_->setErrInfoStateCloseAndBlock(owner_.guard([this](int) { goBack(); }));
  playView_->setPlayStateBlock(owner_.guard([this](unsigned state) { playStateChanged(state); }));
  auto* shade = new ui::ImageView(ui::Rect{0, 0, width, 80});
  shade->setImage(ui::Image::named("video_detail_icon11@2x.png"));
  shade->setBackgroundColor(ui::Color::clear());
  root->addSubview(shade);
  // The buttons are added after errView_ and so lie above it. Once the ended state lets that
  // full-screen view take touches, the close button can still be reached.
  chatBtn_ = makeButton({10, height - 49, 38, 38}, "video_detail2_icon2_n@2x.png", "video_detail2_icon2_h@2x.png");
  chatBtn_->addAction(owner_.guard([this](ui::Control&) { openChatRoom(); }), ui::TouchUpInside);
  auto* press = new ui::LongPressGestureRecognizer(chatBtn_, owner_.guard([this](ui::GestureRecognizer& gesture) {
    // The recognizer reports several states during one press; reacting to Began alone opens the
    // sheet once.
    if (gesture.state() == ui::GestureRecognizer::State::Began) changeChatRoomStyle();
  }));
  press->setMinimumPressDuration(1.0);
  // On a 320-point screen the close button spans 262 to 300 and the share button 206 to 244, which
  // leaves 18 points between them.
  closeBtn_ = makeButton({width - 58, height - 49, 38, 38}, "video_detail_icon4_n@2x.png", "video_detail_icon4_h@2x.png");
  closeBtn_->addAction(owner_.guard([this](ui::Control&) { goBack(); }), ui::TouchUpInside);
  closeBtn_->setBackButton(true);
  shareBtn_ = makeButton({width - 114, height - 49, 38, 38}, "video_detail_icon1_n@2x.png", "video_detail_icon1_h@2x.png");
  shareBtn_->setBackgroundImage(ui::Image::named("video_detail_icon1_h@2x.png"), ui::StateSelected);
  shareBtn_->addAction(owner_.guard([this](ui::Control&) { shareBtnCall(); }), ui::TouchUpInside);
  // Its avatar and title reach 8 points below its 40-point band, and a view here clips what lies outside it.
  infoView_ = new ZVLiveShowVideoInfoViewStyle2(ui::Rect{0, 20, width, 50});
  root->addSubview(infoView_);
  // Comes last because the reply fills views made above, such as infoView_ and the share button.
  // The first request goes out without a new bind.
  getDataAndNeedLogin(false);
}

// The picture arrives as it is and is blurred off the main thread; the view shows once it is blurred.
void ZVPlayViewController::makeCover() {
  // Without a cover address no cover view is made, and the gradient stays as the background.
  if (isEmpty(std::string_view(videoModel_.icon))) return;
  const auto screen = ui::Screen::main().bounds();
  // Reaches 20 points past the player on each side: on a 300-point screen the player covers -50 to
  // 350 and the cover -70 to 370.
  const double width = screen.width() / 0.75 + 40;
  coverView_ = new ui::ImageView(ui::Rect{(screen.width() - width) / 2, -20, width, screen.height() + 40});
  coverView_->setContentMode(ui::ContentMode::ScaleAspectFit);
  coverView_->setHidden(true);
  view()->insertSubviewBelow(coverView_, playView_);
  coverView_->setImageWithURL(videoModel_.icon, {}, owner_.guard([this](const ui::Image& image) {
    // The first function works on a captured image and touches no view; the second receives its
    // result and is the one that changes coverView_.
    HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
        owner_, [image] { return std::make_shared<ui::Image>(blurryImage(image, kCoverBlur)); },
        [this](std::shared_ptr<ui::Image> blurred) {
          // If the blur yields nothing, the cover stays hidden rather than showing the sharp
          // picture that was loaded into it.
          if (!blurred || blurred->isNull()) return;
          coverView_->setImage(*blurred);
          coverView_->setHidden(false);
        }));
  }));
}

std::string ZVPlayViewController::analyticsPageName() { return HVLocalizedString("ZV_LiveShow_page_name"); }

void ZVPlayViewController::viewWillAppear(bool) {
  HVAnalytics::instance().beginPage(analyticsPageName());
  // Has to be read before the light style is set, or viewWillDisappear would put the light style
  // back instead of the one found here.
  styleFound_ = ui::StatusBar::style();
  ui::StatusBar::setStyle(ui::StatusBarStyle::LightContent);
  if (auto* nav = dynamic_cast<HVSlipNavigationController*>(navigationController())) nav->setCanDragBack(*this, false);
}

void ZVPlayViewController::viewWillDisappear(bool) {
  HVAnalytics::instance().endPage(analyticsPageName());
  // The screens under the room set no style of their own: the dark one left them dark text on the blue bar.
  ui::StatusBar::setStyle(styleFound_);
}

// Runs the request as a queued operation in two parts. The first works only with copies of the
// video id and the flag; the second gets the reply and updates the screen.
void ZVPlayViewController::getDataAndNeedLogin(bool relogin) {
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_,
      [videoId = videoModel_.videoId, relogin] {
        // Done in the same step and before the request, so the details are asked for after the new
        // bind and not alongside it.
        if (relogin) ZVLoginBindService::login();
        return ZVGetVideoInfoService().getLiveVideoInfoWithVideoId(videoId);
      },
      [this, relogin](std::shared_ptr<ZVGetVideoInfoModel> reply) {
        // A new bind hands out a new chat account, so the chat token is fetched afresh.
        if (relogin) {
          if (auto helper = ZVChatRoomHelper::sharedInstance()) helper->initChatRoom(true);
        }
        doRequestResult(reply);
      }));
}

// A null reply is dropped without a retry. A failed one leads to a rebind only when the token has
// expired, and only those failures raise requestCount_, because the && stops earlier for others.
// With a limit of 3, the fourth expired reply would end the attempts. A success puts the delay
// back to its start but leaves the count as it is.
void ZVPlayViewController::doRequestResult(const std::shared_ptr<ZVGetVideoInfoModel>& reply) {
  if (!reply) return;
  if (!reply->rs) {
    if (reply->hasExpiredToken() && ++requestCount_ <= kMostRebinds) scheduleRebind();
    return;
  }
  rebindDelay_ = kFirstRebindSeconds;
  // Stored before the calls below, because showLive, showOffAir and showAnchorCard use it without
  // a check.
  currentVideoModel_ = reply;
  const auto& video = reply->videoModel;
  // The chat view may be gone already, since a reply for a video off the air deletes it.
  if (messageView_) messageView_->setChatRoomId(video.chatroomId);
  infoView_->setLocation(video.address, video.userNickname, video.title, video.userIcon,
                         std::to_string(video.onlineNumber));
  infoView_->setUserIconButtonCallBlock(owner_.guard([this] { showAnchorCard(); }));
  if (reply->isLive) {
    showLive();
  } else {
    showOffAir();
  }
}

// An expired live token: bind again after a wait that doubles up to half a minute.
void ZVPlayViewController::scheduleRebind() {
  // Takes the current delay for this attempt and stores the doubled one for the next. Starting
  // from 2 with a limit of 30, the waits would be 2, 4, 8, 16 and then 30 seconds.
  const double wait = rebindDelay_;
  rebindDelay_ = std::min(rebindDelay_ * 2, kLongestRebindSeconds);
  // Drops a timer that is still waiting, so at most one rebind is pending.
  if (rebindTimer_) rebindTimer_->invalidate();
  rebindTimer_ = ui::Timer::scheduledTimerWithTimeInterval(wait, false, owner_.guard([this](ui::Timer&) {
    getDataAndNeedLogin(true);
  }));
}

void ZVPlayViewController::showLive() {
  joinRoom();
  replay();
  if (currentVideoModel_->videoModel.isPrivacy) shareBtn_->setHidden(true);
}

// Reached both from player state 1 and from showOffAir. Clearing the pointer after the delete
// turns a second call into a no-op.
void ZVPlayViewController::removeWaitView() {
  if (!waitView_) return;
  waitView_->removeFromSuperview();
  delete waitView_;
  waitView_ = nullptr;
}

void ZVPlayViewController::showOffAir() {
  removeWaitView();
  const auto screen = ui::Screen::main().bounds();
  if (!photoBrowseView_) {
    // The photos start at 120 and end 100 points above the foot of the screen.
    photoBrowseView_ = new ZVLiveShowPhotoBrowseView(ui::Rect{0, 120, screen.width(), screen.height() - 220});
    view()->addSubview(photoBrowseView_);
  }
  // A reply without a photo list is treated as an empty one.
  photoBrowseView_->loadViewWithItems(currentVideoModel_->iconlist.value_or(std::vector<ZVVideoInfoIconModel>{}));
  shareBtn_->setHidden(true);
  chatBtn_->setHidden(true);
  // With the views deleted, later chat callbacks find messageView_ and chatRoomView_ empty and
  // skip their work.
  removeChatViews();
}

void ZVPlayViewController::replay() {
  if (currentVideoModel_) playView_->doPlayRtmp(currentVideoModel_->videoModel.playRmtpUrl);
}

// With no helper or no room id, nothing is joined and joinedRoom_ is left alone. Otherwise the id
// is remembered, which is how leaveRoom knows there is something to leave. The screen registers
// itself through shared_from_this, so it must be owned by a shared pointer when this runs.
void ZVPlayViewController::joinRoom() {
  auto helper = ZVChatRoomHelper::sharedInstance();
  const auto& video = currentVideoModel_->videoModel;
  if (!helper || video.chatroomId.empty()) return;
  joinedRoom_ = video.chatroomId;
  helper->joinChatRoom(joinedRoom_, std::static_pointer_cast<ZVPlayViewController>(shared_from_this()), video.userId);
}

// A screen under this one hears its own room again.
void ZVPlayViewController::leaveRoom() {
  // May be called repeatedly, by goBack, on losing the foreground and by the destructor: clearing
  // joinedRoom_ makes the later calls do nothing. The helper gets a raw this here because
  // shared_from_this would throw inside the destructor.
  auto helper = ZVChatRoomHelper::sharedInstance();
  if (joinedRoom_.empty() || !helper) return;
  helper->exitChatRoom(this);
  joinedRoom_.clear();
}

// The net pill and the error veil are never left showing together: states 3, 4, 7 and 8 each set
// both. State 3 shows the pill, 7 and 8 show the veil, and 4 hides the two. State 1 only removes
// the waiting pill, and other numbers change nothing.
void ZVPlayViewController::playStateChanged(unsigned state) {
  switch (state) {
    case 1:
      removeWaitView();
      break;
    case 3:
      netErrView_->setHidden(false);
      errView_->setHidden(true);
      break;
    case 4:
      netErrView_->setHidden(true);
      errView_->setHidden(true);
      break;
    case 7:
      errView_->setErrInfoStateHimNetErr();
      errView_->setHidden(false);
      netErrView_->setHidden(true);
      break;
    case 8:
      // This state also switches on the veil's touches, so a tap on its icon now runs the goBack
      // callback set in viewDidLoad.
      errView_->setErrInfoStateDidEnd();
      netErrView_->setHidden(true);
      errView_->setHidden(false);
      if (messageView_) messageView_->closeKeyboard();
      break;
    default:
      break;
  }
}

// Used at load and again when the app returns to the foreground after the strip was deleted. The
// strip starts with a height of zero.
void ZVPlayViewController::makeChatRoomView() {
  chatRoomView_ = new ZVChatRoomView(ui::Rect{0, 80, ui::Screen::main().bounds().width(), 0});
  chatRoomView_->setDelegate(std::static_pointer_cast<ZVPlayViewController>(shared_from_this()));
  // Falls back to the player when the chat view is gone. The cast gives both arms of the
  // conditional one pointer type.
  view()->insertSubviewAbove(chatRoomView_, messageView_ ? static_cast<ui::View*>(messageView_.data()) : playView_);
}

// Either view may already be deleted; deleting a null pointer does nothing.
void ZVPlayViewController::removeChatViews() {
  delete messageView_.data();
  delete chatRoomView_.data();
}

// Messages that come before the video's details are dropped, since there is no anchor yet to
// compare the sender with. Chat lines, joins and hearts are taken from any sender; what follows
// the sender check is for the anchor alone.
void ZVPlayViewController::responseOnReceivedWithMessage(const ZVChatMessageModel& message) {
  if (!currentVideoModel_) return;
  if (messageView_ && message.command == ZVMessageCommandMessage) messageView_->reloadItem(message);
  if (messageView_ && message.command == ZVMessageCommandJoin) showJoin(message);
  if (messageView_ && message.command == ZVMessageCommandLove) messageView_->popLoveView(message);
  // Stream controls count only from the video's anchor, whose identity the chat room takes from the sender.
  if (message.userId != currentVideoModel_->videoModel.userId) return;
  if (message.command == ZVMessageCommandClose) {
    playView_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandClose);
  } else if (message.command == ZVMessageCommandInterrupt) {
    playView_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandInterrupt);
  } else if (message.command == ZVMessageCommandForceClose) {
    playView_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandForceClose);
  }
}

// The member's own join and the anchor's add no line.
void ZVPlayViewController::showJoin(ZVChatMessageModel message) {
  // Ids arrive as text and are compared as integers, so they are wrapped as JSON values for
  // integerOf.
  const auto decimal = [](const std::string& text) {
    const boost::json::value value(boost::json::string{text});
    return integerOf(&value);
  };
  const auto sender = decimal(message.userId);
  if (sender == decimal(ZVLiveCredentials::userId()) || sender == decimal(currentVideoModel_->videoModel.userId)) return;
  // The message is this method's own copy, so the caller's stays unchanged. sentTime is in
  // milliseconds; a join at five past two in the afternoon ends in "...[14:05]".
  message.content = HVFormatText("%@...[%@]", {HVLocalizedString("ZVChatRoom_join"),
                                                   ZVLocalTimeText(message.sentTime / 1000, "%H:%M")});
  messageView_->reloadItem(message);
}

// Ignores the error number and reports back only ordinary chat lines, with their text; a failed
// command of another kind passes silently.
void ZVPlayViewController::responseOnReceivedError(int, const ZVChatMessageModel& unsent) {
  if (messageView_ && unsent.command == ZVMessageCommandMessage) messageView_->sendFailed(unsent.content);
}

// The praise number goes to the chat view and is handled first, so it is still updated while the
// strip is gone. Type 0 alone sets the user count, with a missing number taken as 0; other types
// leave the count and only pass on their users.
void ZVPlayViewController::responseOnReceivedWithUserList(const ZVChatRoomUserListModel& list, int type) {
  if (messageView_ && list.praiseNumber) messageView_->setPraiseNumber(integerOf(&*list.praiseNumber));
  if (!chatRoomView_) return;
  if (type == 0) chatRoomView_->setChatUserCount(list.onlineNumber ? integerOf(&*list.onlineNumber) : 0);
  chatRoomView_->reloadView(list.usersArr, type);
}

// Reads the model without a check because doRequestResult installs this callback only after
// storing it.
void ZVPlayViewController::showAnchorCard() {
  const auto& video = currentVideoModel_->videoModel;
  ZVUserInfoView::showUserInfoViewWithIcon(video.userIcon, video.userNickname, "", video.openId);
}

// The callback keeps a copy of the chat view's handle instead of this, and tests it when it runs,
// since the chat may have been removed while the card was open.
void ZVPlayViewController::selectedUserModel(const ZVChatRoomUserModel& user) {
  ZVUserInfoView::showUserInfoViewWithIcon(user.icon, user.name, "", user.userId,
                                           [message = messageView_](const ZVUserInfoModel& at) {
                                             if (message) message->openChatTextViewWithAtUserModel(at);
                                           });
}

// The input box takes the foot of the screen: a phone's keyboard lifts it above the buttons there, a desktop's
// takes no room, so the buttons step aside until the input closes.
void ZVPlayViewController::openChatRoom() {
  // Checked before the buttons are hidden: without a chat view no input would open, and nothing
  // would bring them back.
  if (!messageView_) return;
  showFootButtons(false);
  messageView_->openChatTextView();
}

void ZVPlayViewController::showFootButtons(bool shown) {
  for (auto* button : {chatBtn_, shareBtn_, closeBtn_}) {
    if (button) button->setHidden(!shown);
  }
}

void ZVPlayViewController::changeChatRoomStyle() {
  auto* sheet = new ui::ActionSheet(HVLocalizedString("ZV_LiveShow_chatRoom_show_style"), nullptr,
                                    HVLocalizedString("ZV_live_alert_cancel"), {},
                                    {HVLocalizedString("ZV_LiveShow_chatRoom_show_style_eatyOut"),
                                     HVLocalizedString("ZV_LiveShow_chatRoom_show_style_default"),
                                     HVLocalizedString("ZV_LiveShow_chatRoom_show_style_close")});
  sheet->showWithCompletion(owner_.guard([this](ui::AlertPanel&, int index) {
    // Translates the position in the sheet into the chat view's style number: the first entry is
    // style 1, the second 0 and the third 2. An index outside the three entries changes nothing.
    static constexpr int kStyles[] = {1, 0, 2};
    if (messageView_ && index >= 0 && index < 3) messageView_->showChatRoomStyle(kStyles[index]);
  }), view());
}

// Does nothing until the details are there. A missing app name becomes an empty text in the shared
// line.
void ZVPlayViewController::shareBtnCall() {
  if (!currentVideoModel_) return;
  const auto& video = currentVideoModel_->videoModel;
  HVShareMode mode;
  mode.shareTitle = video.title;
  mode.shareContent =
      HVLocalizedFormat("ZV_LiveShow_shared", {HVPackageInfo::displayName().value_or(""), video.userNickname});
  // An empty address stays empty, so that the site key is not added to nothing.
  mode.shareUrl = video.playWebUrl.empty() ? std::string() : ZVShareUrlWithForumKey(video.playWebUrl);
  mode.shareIcon = video.icon;
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, [](int, bool) {});
}

// Leaves the room at once instead of waiting for the destructor, which runs only when the last
// owner lets the screen go.
void ZVPlayViewController::goBack() {
  leaveRoom();
  if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Gives up the room and the user strip while the app is inactive, but keeps messageView_ and the
// lines it holds.
void ZVPlayViewController::applicationWillResignActive() {
  if (!isLiveMode()) return;
  leaveRoom();
  delete chatRoomView_.data();
}

// A new strip waits for the rejoined room's whole list.
void ZVPlayViewController::applicationDidBecomeActive() {
  if (!isLiveMode()) return;
  // The strip is made before joining, so that it is there when the room's user list arrives.
  // joinRoom reads currentVideoModel_ unchecked, so isLiveMode must be false for as long as there
  // is no model.
  if (!chatRoomView_) makeChatRoomView();
  joinRoom();
}

}  // namespace hv
