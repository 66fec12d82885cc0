#pragma once
// The full-screen watch screen of one live video: the stream under the anchor's info band, its pills and
// overlays, and its chat room joined while it plays; a video off the air shows its photos instead.
#include <QPointer>
#include <memory>
#include <string>

#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVGetVideoInfoModel.h"
#include "api/live/ZVLiveVideoModel.h"
#include "core/HVOwner.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVChatRoomView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/StatusBar.h"
#include "platform/ViewController.h"

namespace ui {
class Timer;
}

namespace hv {

class ZVRtmpPlayView;
class ZVLiveShowExtendViewPlayErrView;
class ZVLiveShowVideoInfoViewStyle2;
class ZVLiveShowPhotoBrowseView;

class ZVPlayViewController : public ui::ViewController, public ZVReceiveMessageDelegate, public ZVChatRoomViewDelegate {
 public:
  static constexpr int kMostRebinds = 10;
  static constexpr double kFirstRebindSeconds = 1;
  static constexpr double kLongestRebindSeconds = 30;
  static constexpr double kCoverBlur = 6;

  explicit ZVPlayViewController(ZVLiveVideoModel videoModel);
  ~ZVPlayViewController() override;

  // Before the view loads: the model its cover comes from; the video's own details load later.
  void setVideoModel(ZVLiveVideoModel videoModel) { videoModel_ = std::move(videoModel); }
  const ZVLiveVideoModel& videoModel() const { return videoModel_; }
  const std::shared_ptr<ZVGetVideoInfoModel>& currentVideoModel() const { return currentVideoModel_; }
  int requestCount() const { return requestCount_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Loads the video; with relogin the member is bound to the live server again first.
  void getDataAndNeedLogin(bool relogin);
  void doRequestResult(const std::shared_ptr<ZVGetVideoInfoModel>& reply);
  void replay();
  void shareBtnCall();
  void goBack();
  void openChatRoom();
  void showFootButtons(bool shown);
  // The long press on the chat button: the member picks bubbles, the list or no chat.
  void changeChatRoomStyle();

  // ZVReceiveMessageDelegate
  void responseOnReceivedWithMessage(const ZVChatMessageModel& message) override;
  void responseOnReceivedWithUserList(const ZVChatRoomUserListModel& list, int type) override;
  void responseOnReceivedError(int code, const ZVChatMessageModel& unsent) override;
  // ZVChatRoomViewDelegate
  void selectedUserModel(const ZVChatRoomUserModel& user) override;

  ZVRtmpPlayView* playView() const { return playView_; }
  // The video's cover, blurred, under the player until its first frame; null for a video given by its id only.
  ui::ImageView* coverView() const { return coverView_; }
  // The page name the analytics hear as the screen appears and goes.
  static std::string analyticsPageName();
  // Null once the stream played or the video turned out off the air.
  ui::ImageView* waitView() const { return waitView_; }
  ui::ImageView* netErrView() const { return netErrView_; }
  ZVLiveShowExtendViewPlayErrView* errView() const { return errView_; }
  ZVLiveShowVideoInfoViewStyle2* infoView() const { return infoView_; }
  ZVLiveShowPhotoBrowseView* photoBrowseView() const { return photoBrowseView_; }
  ui::Button* shareButton() const { return shareBtn_; }
  ui::Button* closeButton() const { return closeBtn_; }
  ui::Button* chatButton() const { return chatBtn_; }
  // Null off the air.
  ZVChatRoomMessageView* messageView() const { return messageView_.data(); }
  // Null while the app is in the background and off the air.
  ZVChatRoomView* chatRoomView() const { return chatRoomView_.data(); }
  // The chat room this screen joined and has not left.
  const std::string& joinedRoom() const { return joinedRoom_; }

 private:
  ui::ImageView* makePill(const std::string& text, double fontSize) const;
  ui::Button* makeButton(const ui::Rect& frame, const char* normal, const char* highlighted);
  void makeCover();
  void showAnchorCard();
  void playStateChanged(unsigned state);
  void removeWaitView();
  void showLive();
  void showOffAir();
  void joinRoom();
  void leaveRoom();
  void scheduleRebind();
  void makeChatRoomView();
  void removeChatViews();
  void showJoin(ZVChatMessageModel message);
  void applicationWillResignActive();
  void applicationDidBecomeActive();
  bool isLiveMode() const { return currentVideoModel_ && currentVideoModel_->isLive; }

  ZVLiveVideoModel videoModel_;
  std::shared_ptr<ZVGetVideoInfoModel> currentVideoModel_;
  int requestCount_ = 0;
  double rebindDelay_ = kFirstRebindSeconds;
  std::shared_ptr<ui::Timer> rebindTimer_;
  std::string joinedRoom_;
  ui::StatusBarStyle styleFound_ = ui::StatusBarStyle::Default;
  ZVRtmpPlayView* playView_ = nullptr;
  ui::ImageView* coverView_ = nullptr;
  ui::ImageView* waitView_ = nullptr;
  ui::ImageView* netErrView_ = nullptr;
  ZVLiveShowExtendViewPlayErrView* errView_ = nullptr;
  ZVLiveShowVideoInfoViewStyle2* infoView_ = nullptr;
  ZVLiveShowPhotoBrowseView* photoBrowseView_ = nullptr;
  ui::Button* closeBtn_ = nullptr;
  ui::Button* shareBtn_ = nullptr;
  ui::Button* chatBtn_ = nullptr;
  // The screen's view may go before the screen does.
  QPointer<ZVChatRoomMessageView> messageView_;
  QPointer<ZVChatRoomView> chatRoomView_;
  HVOwner owner_;
};

}  // namespace hv
