/*
 * Shows a chat room's lines in two forms kept side by side, a scrolling list and a stack of fading
 * bubbles, and holds the box for writing a line. reloadItem feeds each message to both forms,
 * whichever is visible, so a switch of style finds the list filled. messageList_ backs the list
 * and also tells both forms whether a viewer's join was already shown. The input box is made on
 * first use, and the keyboard's notifications move it together with the list and bubbles. Sending
 * goes through ZVChatRoomHelper, and a failed text returns to the box through sendFailed.
 */
#include "live/ZVChatRoomMessageView.h"

#include <algorithm>
#include <limits>

#include "api/live/ZVChatRoomHelper.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVStringHelpers.h"
#include "live/ZVChatRoomMessageViewCell.h"
#include "live/ZVLiveGlobals.h"
#include "live/ZVUserInfoView.h"
#include "platform/Animation.h"
#include "platform/DelayedCall.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Timer.h"
#include "platform/TouchDispatcher.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSmallLabels.h"

namespace hv {
namespace {

ui::Size zvScreenSize() { return ui::Screen::main().bounds().size; }

std::int64_t zvDecimal(const std::string& text) {
  const boost::json::value value(boost::json::string{text});
  return integerOf(&value);
}

// A message bubble: its sender's forum id is wider than a view tag, so it rides here.
class ZVChatBubble : public ui::View {
 public:
  using ui::View::View;
  std::int64_t uid = 0;
};

// Callers pass a height of 0 and read the label's size afterwards to place what follows. The font
// is set before the text because the fitted height depends on it.
HVUILabel* zvBubbleLabel(ui::Rect frame, double fontSize, const ui::Color& color, const std::string& text) {
  auto* label = new HVUILabel(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(color);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setAutoresizeHeightText(text);
  return label;
}

// One of five tints per viewer and room.
std::string zvTintKey(const std::string& userId, const std::string& chatRoomId) {
  // Adds the last digits of both ids; the 20 keeps the sum positive even for negative ids. Viewer
  // 7001 in room 1001 gives (1 + 1 + 20) % 10 = 2, so tint 3. Results 5 to 9 fold back onto tints
  // 1 to 5.
  const auto r = ((zvDecimal(userId) % 10) + (zvDecimal(chatRoomId) % 10) + 20) % 10;
  return "video_detail_head_bg" + std::to_string(r < 5 ? r + 1 : r - 4) + "_color";
}

}  // namespace

// Counts below 10000 stay exact; from there on they are shown in ten thousands with one rounded
// decimal, so 12345 becomes "1.2w" and 99999 becomes "10.0w".
std::string ZVCountText(std::int64_t count) {
  if (count < 10000) return std::to_string(count);
  char text[32];
  std::snprintf(text, sizeof text, "%.1fw", static_cast<double>(count) / 10000);
  return text;
}

// A step past the range of 64 bits stays at the limit in its direction instead of wrapping round
// to the other sign.
std::int64_t ZVCountStep(std::int64_t count, int step) {
  std::int64_t moved = 0;
  if (!__builtin_add_overflow(count, step, &moved)) return moved;
  return step > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

ZVChatRoomMessageView::ZVChatRoomMessageView(const ui::Rect& frame, bool isRecord, const std::string& chatRoomId)
    : ui::View(frame), chatRoomId_(chatRoomId), isRecordClient_(isRecord) {
  setBackgroundColor(ui::Color::clear());
  // Style 0 makes the list and style 1 then makes the bubble box and hides the list. Both calls
  // are needed, in this order, for both forms to receive messages while the view starts with
  // bubbles.
  showChatRoomStyle(0);
  showChatRoomStyle(1);
  makeLoveBox();
}

// Keyboard observers and queued message steps call back into this view, so they are cancelled
// before its members go.
ZVChatRoomMessageView::~ZVChatRoomMessageView() {
  stopTimer();
  HVNotificationCenter::removeObserver(this);
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
}

void ZVChatRoomMessageView::makeTable() {
  const auto screen = zvScreenSize();
  // Blank rows pad the list at the start. rowHeights_ runs parallel to messageList_, where 0 means
  // not measured yet, so an insert or erase in one must be made in the other.
  messageList_.assign(kBlankRows, ZVChatMessageModel{});
  rowHeights_.assign(kBlankRows, 0);
  tableView_ = new ui::TableView(ui::Rect{0, screen.height - 190, screen.width - 80, 130});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setDelegate(this);
  tableView_->setDataSource(this);
  // Only rows that come into view are measured: a full list reloads with each line.
  tableView_->setEstimatedRowHeight(30);
  addSubview(tableView_);
}

// Without a list this gives the place where its bottom would be: -190 + 130 = -60 from the
// screen's bottom.
double ZVChatRoomMessageView::tableBottom() const { return tableView_ ? tableView_->bottom() : zvScreenSize().height - 60; }

void ZVChatRoomMessageView::showChatRoomStyle(int style) {
  if (style == 0) {
    if (!tableView_) makeTable();
    if (chatBoxView_) chatBoxView_->setHidden(true);
    tableView_->setHidden(false);
  } else if (style == 1) {
    // Starts at 120 and is 180 shorter than the view, so it ends 60 above the view's bottom.
    chatBoxView_ = new ui::View(ui::Rect{10, 120, zvScreenSize().width - 90, h() - 180});
    chatBoxView_->setBackgroundColor(ui::Color::clear());
    addSubview(chatBoxView_);
    if (tableView_) tableView_->setHidden(true);
  } else {
    if (chatBoxView_) chatBoxView_->setHidden(true);
    if (tableView_) tableView_->setHidden(true);
  }
}

void ZVChatRoomMessageView::reloadItem(const ZVChatMessageModel& message) {
  // The message is copied into the call, since the caller's may be gone by the time the step runs.
  // Passing this view as the target lets the destructor cancel what is still waiting.
  const auto later = [this](void (ZVChatRoomMessageView::*step)(const ZVChatMessageModel&), ZVChatMessageModel m) {
    ui::DelayedCall::performAfterDelay(0, owner_.guard([this, step, m] { (this->*step)(m); }), this);
  };
  // The bubble step is queued before the list step. The list step records a join in messageList_,
  // and if it ran first, joinShown would already be true and the bubble would never appear.
  if (chatBoxView_) later(&ZVChatRoomMessageView::bubbleStep, message);
  if (tableView_) later(&ZVChatRoomMessageView::listStep, message);
}

bool ZVChatRoomMessageView::joinShown(const ZVChatMessageModel& message) const {
  if (message.command != ZVMessageCommandJoin) return false;
  // Ids are compared as numbers, not as text. Just the rows still held count, so a viewer whose
  // join line has been dropped can be announced again.
  const auto id = zvDecimal(message.userId);
  return std::any_of(messageList_.begin(), messageList_.end(), [&](const ZVChatMessageModel& shown) {
    return shown.command == ZVMessageCommandJoin && zvDecimal(shown.userId) == id;
  });
}

// The latest rows only: a busy room would otherwise grow the list for as long as the screen lives.
void ZVChatRoomMessageView::listStep(const ZVChatMessageModel& message) {
  if (joinShown(message)) return;
  messageList_.push_back(message);
  rowHeights_.push_back(0);
  std::vector<ui::IndexPath> gone;
  // Records the row each dropped line had before the update. The list erases at its front every
  // time, but the table expects old positions, so two drops are reported as rows 0 and 1.
  const auto dropFirst = [&] {
    messageList_.erase(messageList_.begin());
    rowHeights_.erase(rowHeights_.begin());
    gone.push_back({0, static_cast<int>(gone.size())});
  };
  // Each new line takes the place of one blank row while blanks remain at the front, so the row
  // count holds steady at first. After that the list grows up to kMostRows.
  if (messageList_.size() > kBlankRows && ZVChatMessageIsBlank(messageList_.front())) dropFirst();
  while (messageList_.size() > kMostRows) dropFirst();
  // The rows on screen keep their cells and laid-out text; only the new row is made.
  const ui::IndexPath last{0, static_cast<int>(messageList_.size()) - 1};
  // The data is already changed here. The table compares its old row count, less the deleted rows
  // and plus the one inserted, with the new count, so both edits belong in one update.
  tableView_->beginUpdates();
  if (!gone.empty()) tableView_->deleteRowsAtIndexPaths(gone, ui::TableViewRowAnimation::None);
  tableView_->insertRowsAtIndexPaths({last}, ui::TableViewRowAnimation::None);
  tableView_->endUpdates();
  // Hidden under the bubbles, the list goes straight to its end: a glide no one sees would lay it out every frame.
  tableView_->scrollToRowAtIndexPath(last, ui::TableViewScrollPosition::Bottom, !tableView_->isHidden());
}

ui::TableViewCell* ZVChatRoomMessageView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = dynamic_cast<ZVChatRoomMessageViewCell*>(
      table.dequeueReusableCellWithIdentifier(ZVChatRoomMessageViewCell::kReuseIdentifier));
  if (!cell) cell = new ZVChatRoomMessageViewCell();
  cell->setItems(messageList_.at(static_cast<std::size_t>(path.row)), table.w(), this);
  return cell;
}

// A row is measured once for the list's width: each new line asks again for the rows on screen.
std::optional<double> ZVChatRoomMessageView::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Text wraps differently at another width, so a change of width discards every stored height.
  if (table.w() != rowHeightsWidth_) {
    std::fill(rowHeights_.begin(), rowHeights_.end(), 0);
    rowHeightsWidth_ = table.w();
  }
  const auto row = static_cast<std::size_t>(path.row);
  auto& height = rowHeights_.at(row);
  if (height <= 0) height = ZVChatRoomMessageViewCell::getCellHeight(messageList_.at(row), table.w());
  return height;
}

void ZVChatRoomMessageView::bubbleStep(const ZVChatMessageModel& message) {
  ui::View* bubble = nullptr;
  if (message.command == ZVMessageCommandJoin) {
    if (joinShown(message)) return;
    // Consecutive join lines replace each other.
    if (lastJoin_ && !chatBoxView_->subviews().empty()) delete chatBoxView_->subviews().back();
    bubble = joinBubble(message);
    lastJoin_ = true;
  } else if (message.command == ZVMessageCommandMessage) {
    bubble = messageBubble(message);
    lastJoin_ = false;
  } else {
    // Other commands make no bubble and leave lastJoin_ as it was.
    return;
  }
  showBubble(bubble);
}

ui::View* ZVChatRoomMessageView::joinBubble(const ZVChatMessageModel& message) {
  auto* bubble = new ui::View();
  bubble->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_chat_live_bg_color"));
  bubble->setAlpha(0);
  auto* label = zvBubbleLabel({5, 5, chatBoxView_->w(), 0}, 12, ZVSkinColorWithKeyWord("video_detail_name_color"),
                              message.name + " " + message.content);
  bubble->addSubview(label);
  // The bubble is the label plus 5 points on each side. Its top, 15 above the label's height,
  // equals the 5 point bottom gap that showBubble counts with.
  bubble->setFrame({0, chatBoxView_->h() - label->h() - 15, label->w() + 10, label->h() + 10});
  bubble->setCornerMask(ui::RectCornerAllCorners, 3);
  bubble->setClipsToBounds(true);
  return bubble;
}

ui::View* ZVChatRoomMessageView::messageBubble(const ZVChatMessageModel& message) {
  auto* bubble = new ZVChatBubble();
  bubble->setBackgroundColor(ui::Color::white());
  bubble->setAlpha(0);
  // The tap uses openId, while the tint further down is chosen from userId; the two ids are not
  // interchangeable.
  bubble->uid = zvDecimal(message.openId);
  new ui::TapGestureRecognizer(bubble, [this, uid = bubble->uid](ui::GestureRecognizer&) { onClickChatItem(uid); });
  const double boxWidth = chatBoxView_->w();
  auto* name = zvBubbleLabel({45, 5, boxWidth, 0}, 11,
                             ZVSkinColorWithKeyWord(message.isRecordClient ? "video_detail_chat_live_name_color"
                                                                           : "video_detail_chat_color"),
                             message.name);
  // The pieces are measured in turn: the content starts below the name's fitted bottom, and the
  // avatar's height follows from the content's. The limit of boxWidth - 55 leaves 45 on the left
  // for avatar and gap and 10 on the right.
  auto* content = zvBubbleLabel({45, name->bottom() + 5, boxWidth - 55, 0}, 13,
                                ZVSkinColorWithKeyWord("video_detail_chat_color"), message.content);
  const ui::Rect avatarFrame{0, 0, 35, content->bottom() + 5};
  auto* avatar = new ui::ImageView(avatarFrame);
  avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
  avatar->setClipsToBounds(true);
  if (!message.icon.empty()) avatar->setImageWithURL(message.icon);
  auto* tint = new ui::View(avatarFrame);
  tint->setBackgroundColor(ZVSkinColorWithKeyWord(zvTintKey(message.userId, chatRoomId_)));
  tint->setAlpha(0.2);
  // The order is the stacking order: the tint comes after the avatar and colours it at a fifth of
  // full strength.
  for (auto* part : std::initializer_list<ui::View*>{name, content, avatar, tint}) bubble->addSubview(part);
  const double height = avatarFrame.size.height;
  // The wider of the two texts sets the width: a name of 60 and a content of 120 give 35 + 10 +
  // 120 + 10 = 175.
  bubble->setFrame({0, chatBoxView_->h() - height - 5, 35 + 10 + std::max(name->w(), content->w()) + 10, height});
  bubble->setCornerMask(ui::RectCornerAllCorners, 3);
  bubble->setClipsToBounds(true);
  return bubble;
}

// Older bubbles stack upwards; one pushed wholly above the box is gone, so a busy room keeps a screenful.
void ZVChatRoomMessageView::showBubble(ui::View* bubble) {
  auto* box = chatBoxView_;
  double y = box->h() - bubble->h() - 5;
  // Works on a copy, because deleting a bubble changes the box's own list. The walk goes from
  // newest to oldest: in a box 400 high, a new bubble of 40 stands at 355 and an older one of 30
  // moves to 355 - 35 = 320.
  const auto older = box->subviews();
  for (auto it = older.rbegin(); it != older.rend(); ++it) {
    y -= (*it)->h() + 5;
    // A bubble cut by the top edge stays; it goes once its bottom edge is above the box.
    if (y + (*it)->h() < 0) {
      delete *it;
    } else {
      stackBubble(**it, y);
    }
  }
  // Its text and background stay while it moves and fades: one picture, faded as one.
  bubble->setShouldRasterize(true);
  // Added after the loop, so the new bubble is not moved as one of the older ones.
  box->addSubview(bubble);
  fadeBubble(*bubble);
}

// Up to `top` in a fifth of a second from wherever it shows now, on a track of its own: a block animation would
// look over every view on the screen for what it changed, once a bubble.
void ZVChatRoomMessageView::stackBubble(ui::View& bubble, double top) {
  ui::KeyframeAnimation rise;
  rise.keyPath = "position.y";
  // The track moves the centre, not the top edge, hence the half height: a top of 320 with a
  // height of 30 ends at 335.
  rise.values = {{bubble.centerY()}, {top + bubble.h() / 2}};
  rise.curves = {ui::AnimationCurve::EaseInOut};
  rise.duration = kBubbleShows;
  rise.removedOnCompletion = false;
  ui::Animation::addAnimation(bubble, "stack", std::move(rise));
}

// In once the others have moved up, out six seconds after it came, then gone: one track, where blocks chained
// by their completions would each look over every view of the screen.
void ZVChatRoomMessageView::fadeBubble(ui::View& bubble) {
  const double gone = kBubbleStays + kBubbleFades;
  ui::KeyframeAnimation fade;
  fade.keyPath = "opacity";
  fade.values = {{0}, {0}, {1}, {1}, {0}};
  // Times are fractions of the whole track, so each moment in seconds is divided by its length.
  // The bubble stays unseen for the first kBubbleShows while the others rise, fades in during the
  // second, and holds until kBubbleStays.
  fade.keyTimes = {0, kBubbleShows / gone, 2 * kBubbleShows / gone, kBubbleStays / gone, 1};
  fade.curves = {ui::AnimationCurve::EaseInOut};
  fade.duration = gone;
  // The bubble may have been deleted earlier, by showBubble at the top edge or by a following
  // join. The guarded pointer is null then, which prevents a second delete.
  fade.didStop = [held = QPointer<ui::View>(&bubble)](bool) {
    if (held) delete held.data();
  };
  ui::Animation::addAnimation(bubble, "fade", std::move(fade));
}

void ZVChatRoomMessageView::makeInputBox() {
  const double width = zvScreenSize().width;
  inputViewBox_ = new ui::View(ui::Rect{0, tableBottom() + 5, width, 50});
  inputViewBox_->setContentsImage(ui::Image::named("video_detail2_icon6@2x.png"));
  auto* line = new ui::View(ui::Rect{10, 40, width - 70, 1});
  line->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_chat_comments_line_color"));
  inputViewBox_->addSubview(line);
  textView_ = new ui::TextView(ui::Rect{10, 10, width - 70, 30});
  textView_->setBackgroundColor(ui::Color::clear());
  textView_->setTextColor(ui::Color::white());
  textView_->setFont(ui::Font::systemFont(16));
  textView_->setDelegate(this);
  textView_->setReturnKeyType(ui::ReturnKeyType::Send);
  inputViewBox_->addSubview(textView_);
  const auto button = [&](const char* normal, const char* highlighted) {
    // Both buttons share this one place at the right, so one of them must be hidden at any time.
    // The box starts empty, so the send button is hidden first and switchButtons swaps them later.
    auto* made = new ui::Button(ui::Rect{width - 50, 0, 50, 50});
    made->setImage(ui::Image::named(normal));
    made->setImage(ui::Image::named(highlighted), ui::StateHighlighted);
    made->setTag(1);
    inputViewBox_->addSubview(made);
    return made;
  };
  closeBtn_ = button("video_detail2_icon4_n@2x.png", "video_detail2_icon4_h@2x.png");
  closeBtn_->addAction([this](ui::Control&) { closeKeyboard(); }, ui::TouchUpInside);
  sendBtn_ = button("video_detail2_icon9_n@2x.png", "video_detail2_icon9_h@2x.png");
  sendBtn_->addAction(
      [this](ui::Control&) {
        // Sent once, and the box stays open: the second tap of a double tap would reach the close button that
        // takes 发送's place once the send emptied the box.
        ui::TouchDispatcher::shared().dropNextTap(*textView_);
        sendMessage();
      },
      ui::TouchUpInside);
  sendBtn_->setHidden(true);
  addSubview(inputViewBox_);
}

void ZVChatRoomMessageView::openChatTextView() {
  // The observers are added once, and before the text view takes focus, so that the first keyboard
  // notification already moves the box.
  if (!observesKeyboard_) {
    observesKeyboard_ = true;
    HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, [this](const HVNotification& note) {
      keyboardShow(ui::Keyboard::endFrame(note).size.height);
    });
    HVNotificationCenter::addObserver(this, ui::Keyboard::WillHideNotification,
                                      [this](const HVNotification&) { keyboardHide(); });
  }
  if (!inputViewBox_) makeInputBox();
  inputViewBox_->setHidden(false);
  textView_->becomeFirstResponder();
}

// Set text does not switch the buttons: they follow the member's own edits.
void ZVChatRoomMessageView::openChatTextViewWithAtUserModel(const ZVUserInfoModel& user) {
  // The text view does not exist until the box has been opened once, so this comes first. The
  // mention is added after any draft: "hi " becomes "hi @name ".
  openChatTextView();
  textView_->setText(textView_->text() + "@" + user.userNickname + " ");
}

void ZVChatRoomMessageView::closeKeyboard() {
  if (textView_) textView_->resignFirstResponder();
  endEditing(true);
}

void ZVChatRoomMessageView::touchesBegan(const ui::Touch& touch) {
  closeKeyboard();
  ui::View::touchesBegan(touch);
}

bool ZVChatRoomMessageView::textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text) {
  // The return key arrives as a lone newline: it sends the text, and false keeps the newline out
  // of the box. Pasted text with more in it passes unchanged.
  if (text != "\n") return true;
  sendMessage();
  return false;
}

void ZVChatRoomMessageView::textViewDidChange(ui::TextView&) { switchButtons(); }

void ZVChatRoomMessageView::switchButtons() {
  const bool empty = isEmpty(std::string_view(textView_->text()));
  sendBtn_->setHidden(empty);
  closeBtn_->setHidden(!empty);
}

void ZVChatRoomMessageView::sendMessage() {
  // If neither form is visible, the bubbles are brought back so that members can see the line they
  // send.
  const bool boxHidden = !chatBoxView_ || chatBoxView_->isHidden();
  if (boxHidden && (!tableView_ || tableView_->isHidden())) showChatRoomStyle(1);
  if (!textView_) return;
  const auto text = textView_->text();
  if (isEmpty(std::string_view(text))) return;
  // The limit counts GB18030 bytes, where an ASCII letter takes one and a common Chinese character
  // two, so "hi大家" counts as 6. A text over the limit stays in the box to be shortened.
  if (gb18030ByteCount(text) > kMostBytes) {
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("ZVChatRoom_reply_lengthmore"), 2);
    return;
  }
  if (auto helper = ZVChatRoomHelper::sharedInstance()) helper->sendMessageContent(chatRoomId_, text, isRecordClient_);
  textView_->setText("");
  switchButtons();
}

void ZVChatRoomMessageView::sendFailed(const std::string& text) {
  HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("ZVChatRoom_send_fail"), 2);
  if (!textView_) return;
  // The failed text goes before anything typed since, so neither is lost, and the buttons are
  // switched by hand because text set from code does not do it.
  textView_->setText(text + textView_->text());
  switchButtons();
}

void ZVChatRoomMessageView::onClickChatItem(std::int64_t uid) {
  ZVUserInfoView::showUserInfoViewWithIcon("", "", "", std::to_string(uid),
                                           [self = QPointer<ZVChatRoomMessageView>(this)](const ZVUserInfoModel& user) {
                                             if (self) self->openChatTextViewWithAtUserModel(user);
                                           });
}

void ZVChatRoomMessageView::keyboardShow(double keyboardHeight) {
  const auto screen = zvScreenSize();
  // The list moves first because tableBottom places the input box. On a screen 667 high with a
  // keyboard of 216, the list spans 266 to 396 and the box 401 to 451, exactly where the keyboard
  // begins.
  if (tableView_) tableView_->setFrame({0, screen.height - keyboardHeight - 185, screen.width - 80, 130});
  if (chatBoxView_) chatBoxView_->setFrame({10, 115 - keyboardHeight, screen.width - 90, chatBoxView_->h()});
  if (inputViewBox_) inputViewBox_->setFrame({0, tableBottom() + 5, screen.width, 50});
  loveBoxView_->setY(120 - keyboardHeight);
}

void ZVChatRoomMessageView::keyboardHide() {
  const auto screen = zvScreenSize();
  if (inputViewBox_) {
    inputViewBox_->setHidden(true);
    inputViewBox_->setFrame({0, screen.height - 50, screen.width, 50});
  }
  // These are the resting frames from makeTable and showChatRoomStyle; a change there must be
  // repeated here, or the views jump after the keyboard closes.
  if (tableView_) tableView_->setFrame({0, screen.height - 190, screen.width - 80, 130});
  if (chatBoxView_) chatBoxView_->setFrame({10, 120, screen.width - 90, h() - 180});
  loveBoxView_->setY(120);
}

}  // namespace hv
