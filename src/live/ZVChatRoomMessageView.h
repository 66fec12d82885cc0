#pragma once
// The chat over the watch screen: messages and join lines as a list at the bottom left or as bubbles that fade,
// the input box that sends through the chat room, and the like column whose hearts rise with each tap.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/live/ZVChatMessageModel.h"
#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVUserInfoModel.h"
#include "core/HVOwner.h"
#include "platform/Button.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextView.h"

namespace ui {
class Timer;
class TapGestureRecognizer;
}  // namespace ui

namespace hv {

class ZVChatRoomService;

class ZVChatRoomMessageView : public ui::View,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextViewDelegate,
                              public ui::GestureRecognizerDelegate {
  Q_OBJECT

 public:
  static constexpr std::size_t kMostRows = 200;
  static constexpr std::size_t kBlankRows = 5;
  static constexpr std::size_t kMostBytes = ZVChatRoomHelper::kMostContentBytes;
  // Hearts in flight at once: more likes still count, without a heart of their own.
  static constexpr std::size_t kMostHearts = 64;
  // Others' hearts started within one frame: a burst of likes builds and draws only these.
  static constexpr int kHeartsPerFrame = 8;
  static constexpr int kHeartCount = 28;
  static constexpr double kBubbleStays = 6, kBubbleFades = 3, kBubbleShows = 0.2;
  static constexpr double kPraiseWait = 5, kHeartShows = 0.3;
  static constexpr const char* kSpecialHeart = "video_detail_dianzan_special_icon2";
  static constexpr const char* kStandbyHeart = "video_detail_dianzan_icon8";

  ZVChatRoomMessageView(const ui::Rect& frame, bool isRecord, const std::string& chatRoomId);
  ~ZVChatRoomMessageView() override;

  void setChatRoomId(const std::string& chatRoomId) { chatRoomId_ = chatRoomId; }
  const std::string& chatRoomId() const { return chatRoomId_; }
  // 0 the list, 1 floating bubbles, 2 nothing.
  void showChatRoomStyle(int style);
  void reloadItem(const ZVChatMessageModel& message);
  void openChatTextView();
  void openChatTextViewWithAtUserModel(const ZVUserInfoModel& user);
  void closeKeyboard();
  // The open input hides the screen's foot and its close button: the back keys close the input first.
  bool isOpenFrontLayer() const override { return inputViewBox_ && !inputViewBox_->isHidden(); }
  void closeForBack() override { closeKeyboard(); }
  void sendMessage();
  // A line that did not go comes back into the box, ahead of anything typed since.
  void sendFailed(const std::string& text);
  // A sender's card with a mention action into this input.
  void onClickChatItem(std::int64_t uid);

  // Likes: a tap, a received "LOVE", the server's count, the pending report.
  void onClickLove();
  void popLoveView(const std::optional<ZVChatMessageModel>& message);
  void setPraiseNumber(const std::optional<std::int64_t>& number);
  void stopTimer();

  const std::vector<ZVChatMessageModel>& messageList() const { return messageList_; }
  ui::TableView* tableView() const { return tableView_; }
  ui::View* chatBoxView() const { return chatBoxView_; }
  ui::View* inputViewBox() const { return inputViewBox_; }
  ui::TextView* textView() const { return textView_; }
  ui::Button* sendBtn() const { return sendBtn_; }
  ui::Button* closeBtn() const { return closeBtn_; }
  ui::View* loveBoxView() const { return loveBoxView_; }
  ui::Label* loveNumberLabel() const { return loveNumberLabel_; }
  std::int64_t loveNumber() const { return loveNumber_; }
  const std::string& loveImageName() const { return loveImageName_; }
  int loveCountPool() const { return loveCountPool_; }
  // The hearts in flight, oldest first.
  std::vector<ui::ImageView*> hearts() const;

  // Table
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(messageList_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // Text
  bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text) override;
  void textViewDidChange(ui::TextView&) override;
  // Taps on the input and its buttons are no likes.
  bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
  void touchesBegan(const ui::Touch& touch) override;

 private:
  void makeTable();
  void makeInputBox();
  void makeLoveBox();
  void listStep(const ZVChatMessageModel& message);
  void bubbleStep(const ZVChatMessageModel& message);
  ui::View* joinBubble(const ZVChatMessageModel& message);
  ui::View* messageBubble(const ZVChatMessageModel& message);
  void showBubble(ui::View* bubble);
  static void stackBubble(ui::View& bubble, double top);
  static void fadeBubble(ui::View& bubble);
  bool joinShown(const ZVChatMessageModel& message) const;
  void switchButtons();
  void keyboardShow(double keyboardHeight);
  void keyboardHide();
  std::string ownHeart();
  std::string ownLike();
  bool heartStartsNow();
  void flyHeart(ui::ImageView* heart, double seconds, int steps);
  static void fadeHeart(ui::ImageView* heart, double flight);
  void schedulePraiseReport();
  void addPraise();
  double tableBottom() const;

  std::string chatRoomId_;
  bool isRecordClient_;
  bool lastJoin_ = false;
  std::vector<ZVChatMessageModel> messageList_;
  std::vector<double> rowHeights_;  // beside messageList_; 0 until measured
  double rowHeightsWidth_ = 0;
  ui::TableView* tableView_ = nullptr;
  ui::View* chatBoxView_ = nullptr;
  ui::View* inputViewBox_ = nullptr;
  ui::TextView* textView_ = nullptr;
  ui::Button* sendBtn_ = nullptr;
  ui::Button* closeBtn_ = nullptr;
  bool observesKeyboard_ = false;

  ui::View* loveBoxView_ = nullptr;
  ui::Label* loveNumberLabel_ = nullptr;
  std::int64_t loveNumber_ = 0;
  std::string loveImageName_;
  int loveCount30_ = 0;
  double heartFrameStart_ = -1;
  int heartsThisFrame_ = 0;
  int loveCountPool_ = 0;
  std::shared_ptr<ui::Timer> addPraiseTimer_;
  ui::TapGestureRecognizer* singleTap_ = nullptr;
  std::shared_ptr<ZVChatRoomService> chatRoomService_;
  HVOwner owner_;
};

// The count as the live screens show it: "%lld" below 10000, then "%.1fw" in ten-thousands.
std::string ZVCountText(std::int64_t count);
// A like or viewer count moved by one, held at the ends of its range: the server's number may sit there.
std::int64_t ZVCountStep(std::int64_t count, int step);

}  // namespace hv
