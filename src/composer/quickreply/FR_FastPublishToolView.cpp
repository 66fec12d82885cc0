/*
 * Lays out the reply bar, moves it between typing, emoticons and hold-to-talk, and reports taps to
 * the delegate as control codes. An edit passes the character bound first, then grow, which swaps
 * the send and voice buttons and sets the height. Growth and keyboard moves both end in
 * changeSuperOffSet, which asks the superview for room. Voice mode keeps the typing height in
 * lastH_, so that editing or fastPublishToolViewInit can put it back. The talk button's hold is
 * only relayed; the bar itself records nothing.
 */
#include "composer/quickreply/FR_FastPublishToolView.h"

#include <algorithm>
#include <cmath>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Keyboard.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "richtext/HVEmojiMarkup.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

constexpr double kTooLongSeconds = 2;

// Characters as the member counts them: a surrogate pair is one.
std::size_t characterCount(std::u16string_view text) {
  // Low halves, 0xDC00 to 0xDFFF, are left out, so one letter followed by one pair is three units
  // but counts 2.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t unit) { return unit < 0xDC00 || unit > 0xDFFF; }));
}

// The caps are half the picture's size, so it stretches around its middle and keeps its edges. An
// odd width of 35 gives a cap of 17, not 17.5.
ui::Image stretchedHalf(const char* name) {
  const ui::Image image = ui::Image::named(name).withScale(2);
  return image.stretchable(std::floor(image.size().width / 2), std::floor(image.size().height / 2));
}

}  // namespace

ui::Button* FR_FastPublishToolView::getButtonWithFrame(const ui::Rect& frame, const char* normalImage,
                                                       const char* highlightImage) {
  auto* button = new ui::Button(frame);
  button->setImage(ui::Image::named(normalImage));
  button->setImage(ui::Image::named(highlightImage), ui::StateHighlighted);
  return button;
}

// The type is a control code used as a layout choice: it picks the left-hand button and whether
// there is a voice toggle on the right. A type that matches no branch gets no left-hand button. x
// carries the right edge of what is laid out so far, so each button left out lets the input start
// further left.
FR_FastPublishToolView::FR_FastPublishToolView(const ui::Rect& frame, int type, bool needMore) : ui::View(frame) {
  const double w = frame.width();
  const unsigned stretch = ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin | ui::FlexibleHeight;
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_new_chat_input_bar_bg.png"));
  background->setAutoresizingMask(stretch);
  addSubview(background);
  double x = 0;
  if (needMore) {
    moreButton_ = getButtonWithFrame({6, 6, 28, 28}, "fr_forum_chat_ico2_n.png", "fr_forum_chat_ico2_h.png");
    moreButton_->addTarget(nullptr, [this](ui::Control&) { report(kFastPublishMore); }, ui::TouchUpInside);
    addSubview(moreButton_);
    x = 34;
  }
  const ui::Rect title{x + 5, 6, 28, 28};
  if (type == kFastPublishVoice) {
    auto* voice = getButtonWithFrame(title, "fr_forum_chat_ico9_n.png", "fr_forum_chat_ico9_h.png");
    voice->setAutoresizingMask(ui::FlexibleTopMargin);
    voice->addTarget(nullptr, [this](ui::Control&) { fastPublishToolViewPrepareToVoice(); }, ui::TouchUpInside);
    addSubview(voice);
    x = title.maxX();
  } else if (type == kFastPublishEmoticons || type == kFastPublishNoVoice) {
    emoijButton_ = getButtonWithFrame(title, "fr_forum_chat_ico1_n.png", "fr_forum_chat_ico1_h.png");
    emoijButton_->addTarget(
        nullptr,
        [this](ui::Control&) {
          emoijButton_->setHidden(true);
          textKeyboardButton_->setHidden(false);
          report(kFastPublishEmoticons);
        },
        ui::TouchUpInside);
    // It has the same frame as the emoticon button, so one of the two must be hidden whenever the
    // other shows. Both are made in this branch, which lets other methods test one pointer for the
    // pair.
    textKeyboardButton_ = getButtonWithFrame(title, "fr_forum_chat_ico5_n.png", "fr_forum_chat_ico5_h.png");
    textKeyboardButton_->setHidden(true);
    textKeyboardButton_->addTarget(nullptr, [this](ui::Control&) { fastPublishToolViewTextToVoice(); }, ui::TouchUpInside);
    addSubview(emoijButton_);
    addSubview(textKeyboardButton_);
    x = title.maxX();
  } else if (type == kFastPublishShare) {
    auto* share = getButtonWithFrame(title, "fr_forum_chat_ico8_n.png", "fr_forum_chat_ico8_h.png");
    share->addTarget(nullptr, [this](ui::Control&) { report(kFastPublishShare); }, ui::TouchUpInside);
    addSubview(share);
    x = title.maxX();
  }
  // Whatever x is, the input ends at w - 63, where the send button starts. With a more button and
  // a title button x is 34 + 5 + 28 = 67, so on a 320-point bar the input runs from 72 for 185
  // points to 257.
  textInputBgView_ = new ui::ImageView(ui::Rect{x + 5, 2, w - x - 68, 36});
  textInputBgView_->setImage(stretchedHalf("fr_forum_new_chat_input_bar_bg2.png"));
  textInputBgView_->setAutoresizingMask(stretch);
  addSubview(textInputBgView_);
  textView_ = new ui::TextView(ui::Rect{textInputBgView_->x(), 5, textInputBgView_->w(), 80});
  textView_->setFont(ui::Font::systemFont(16));
  textView_->setBackgroundColor({});
  textView_->setDelegate(this);
  addSubview(textView_);
  defaultTextLabel_ = new ui::Label(ui::Rect{5, 4, textView_->w() - 10, 20});
  defaultTextLabel_->setText(HVLocalizedString("fastpost_button_see"));
  defaultTextLabel_->setTextColor(ui::Color::fromRGB255(142, 142, 147));
  defaultTextLabel_->setFont(ui::Font::systemFont(16));
  // The label lies over the input, so it must let a tap through for the input to take focus.
  defaultTextLabel_->setUserInteractionEnabled(false);
  textView_->addSubview(defaultTextLabel_);
  sendBtn_ = new ui::Button(ui::Rect{w - 63, 6, 58, 28});
  sendBtn_->setTitle(HVLocalizedString("photo_album_bottombar_send"));
  sendBtn_->titleLabel()->setFont(ui::Font::boldSystemFont(16));
  sendBtn_->setTitleColor(ui::Color::skin("fr_forum_rapid_content_color"));
  sendBtn_->setTitleColor(ui::Color::skin("fr_forum_rapid_content_color"), ui::StateHighlighted);
  sendBtn_->addTarget(
      nullptr,
      [this](ui::Control&) {
        // The button is disabled before the report, so a handler that wants to send again enables
        // it through sendBtn().
        sendBtn_->setEnabled(false);
        // Sent once: the second tap of a double tap would reach what shows here once the send emptied the input
        // (the voice button, 发送 saying the input is empty, the page's own bar once the panel closes).
        ui::TouchDispatcher::shared().dropNextTap(*textView_);
        report(kFastPublishSend);
      },
      ui::TouchUpInside);
  addSubview(sendBtn_);
  // The toggle lies over the send button's place: on a 320-point screen it spans 275 to 303,
  // inside the send button's 257 to 315. Hence one of them is hidden, and the empty input starts
  // with the toggle. Types without a toggle keep the send button in view.
  if (type != kFastPublishShare && type != kFastPublishNoVoice && type != kFastPublishTextOnly) {
    const double W = ui::Screen::main().bounds().width();
    voiceImageButton_ = getButtonWithFrame({W - 45, 6, 28, 28}, "fr_forum_chat_ico9_n.png", "fr_forum_chat_ico9_h.png");
    voiceImageButton_->setImage(ui::Image::named("fr_forum_chat_ico5_n.png"), ui::StateSelected);
    voiceImageButton_->addTarget(nullptr, [this](ui::Control&) { fastPublishToolViewPrepareToVoice(); }, ui::TouchUpInside);
    addSubview(voiceImageButton_);
    sendBtn_->setHidden(true);
  }
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, [this](const HVNotification& n) {
    keyboardWillChangeFrame(ui::Keyboard::endFrame(n).height());
  });
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillHideNotification,
                                    [this](const HVNotification&) { keyboardWillChangeFrame(0); });
}

// The keyboard handlers capture this, so they must be gone before the bar is.
FR_FastPublishToolView::~FR_FastPublishToolView() { HVNotificationCenter::removeObserver(this); }

void FR_FastPublishToolView::report(int code) {
  if (delegate) delegate->HV_FastPublishViewButtonAction(code);
}

// The cast fails without a superview or with one that is no host, and the call then does nothing.
// The host has to be the direct superview; one further up is not found.
void FR_FastPublishToolView::changeSuperOffSet(double visibleHeight) {
  if (auto* host = dynamic_cast<FR_FastPublishToolViewHost*>(superview())) host->setToolViewMoveOffSet(visibleHeight);
}

// Leaves voice mode without taking focus and without telling the host of the restored height. The
// flag guards lastH_, so a second call does not set the height again.
void FR_FastPublishToolView::fastPublishToolViewInit() {
  if (VoiceBtn_) VoiceBtn_->setHidden(true);
  // With the talk bar gone the text input shows at its height, and the right button offers the voice again.
  if (isBeginVoice_) {
    setH(lastH_);
    lastH_ = kHeight;
    isBeginVoice_ = false;
  }
  if (voiceImageButton_) voiceImageButton_->setSelected(false);
}

void FR_FastPublishToolView::fastPublishToolViewEndVoiceToText() {
  if (VoiceBtn_) VoiceBtn_->setHidden(true);
  if (!textView_->isFirstResponder()) textView_->becomeFirstResponder();
}

void FR_FastPublishToolView::showEmojiButton() {
  if (!emoijButton_) return;
  emoijButton_->setHidden(false);
  textKeyboardButton_->setHidden(true);
}

// Brings up the text keyboard, from the emoticon pages or from the talk button. Taking focus runs
// textViewShouldBeginEditing, which restores the height if voice mode was on; isBeginVoice_ is
// therefore left alone here.
void FR_FastPublishToolView::fastPublishToolViewTextToVoice() {
  showEmojiButton();
  if (VoiceBtn_) VoiceBtn_->setHidden(true);
  if (!textView_->isFirstResponder()) textView_->becomeFirstResponder();
}

void FR_FastPublishToolView::fastPublishishToolViewResignFirstResponder() {
  if (textView_->isFirstResponder()) textView_->resignFirstResponder();
}

// Shows the emptied state directly, without grow, so the bar's height and the room asked of the
// host stay as they are.
void FR_FastPublishToolView::showInit() {
  textView_->setText({});
  defaultTextLabel_->setHidden(false);
  if (voiceImageButton_) {
    sendBtn_->setHidden(true);
    voiceImageButton_->setHidden(false);
  }
}

// Puts in text while no keyboard is counted on: grow(true) leaves the keyboard's height out of
// what it asks of the host.
void FR_FastPublishToolView::resetText(const std::string& text) {
  textView_->setText(text);
  grow(true);
}

// Works as a toggle when there is a voice toggle button, whose selected flag tells the direction;
// without one it can only turn voice on. The login check comes first, so a member who has to log
// in finds the bar unchanged.
void FR_FastPublishToolView::fastPublishToolViewPrepareToVoice() {
  if (HVNavigationHelper::cheakNeedLogin()) return;
  if (voiceImageButton_ && voiceImageButton_->isSelected()) {
    voiceImageButton_->setSelected(false);
    isBeginVoice_ = false;
    fastPublishToolViewEndVoiceToText();
    return;
  }
  if (voiceImageButton_) voiceImageButton_->setSelected(true);
  fastPublishishToolViewResignFirstResponder();
  // Keeps the pair in step, with the keyboard button hidden exactly when the emoticon button
  // shows.
  if (textKeyboardButton_ && emoijButton_) textKeyboardButton_->setHidden(!emoijButton_->isHidden());
  // The talk button is made on first use, over the input's frame, and afterwards only hidden and
  // shown. Other methods must therefore test it for null.
  if (!VoiceBtn_) {
    VoiceBtn_ = new ui::Button(ui::Rect{textInputBgView_->x(), textInputBgView_->y(), textInputBgView_->w(), 36});
    VoiceBtn_->setBackgroundImage(stretchedFromMiddle("fr_forum_new_chat_input_bar_button1_n.png"));
    VoiceBtn_->setBackgroundImage(stretchedFromMiddle("fr_forum_new_chat_input_bar_button1_h.png"), ui::StateSelected);
    VoiceBtn_->setTitle(HVLocalizedString("fast_publish_speak"));
    VoiceBtn_->setTitle(HVLocalizedString("fast_publish_end"), ui::StateSelected);
    VoiceBtn_->setTitleColor(ui::Color::skin("fr_forum_text6_normal_color"));
    VoiceBtn_->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"), ui::StateSelected);
    auto* press = new ui::LongPressGestureRecognizer(VoiceBtn_, [this](ui::GestureRecognizer& r) { touchBeginRecording(r); });
    press->setMinimumPressDuration(kPressSeconds);
    addSubview(VoiceBtn_);
  }
  VoiceBtn_->setHidden(false);
  // The height has to be stored before the bar shrinks: a bar grown to 78 points keeps 78 in
  // lastH_, drops to 40 and asks the host for 40, room for itself alone.
  lastH_ = h();
  setH(kHeight);
  isBeginVoice_ = true;
  changeSuperOffSet(kHeight);
}

// Relays a hold to the delegate as begin, moves and end. A cancelled or failed press ends like a
// lifted finger, so a delegate that heard the begin is not left waiting for the end.
void FR_FastPublishToolView::touchBeginRecording(ui::GestureRecognizer& press) {
  using State = ui::GestureRecognizer::State;
  switch (press.state()) {
    case State::Began:
      VoiceBtn_->setSelected(true);
      if (delegate) delegate->FR_FastPublishVoiceViewTouchBegin();
      break;
    case State::Changed: {
      // The finger is measured in the view two levels up, around the bar's host. In one 568 points
      // high the line is at 380: y 379 cancels, y 380 does not. Each move reports the result, so
      // sliding back down takes the cancel back.
      const ui::View* host = superview() ? superview()->superview() : nullptr;
      if (!host || !delegate) break;
      const double y = press.locationInView(host).y;
      delegate->FR_FastPublishVoiceViewTouchMoveWillCancle(y < host->h() - kCancelLineAboveBottom);
      break;
    }
    case State::Ended:
    case State::Cancelled:
    case State::Failed:
      VoiceBtn_->setSelected(false);
      if (delegate) {
        // The end goes first, while the last reported cancel state still stands and can decide
        // what becomes of the clip. Clearing it earlier would make a cancelled hold look like a
        // normal one.
        delegate->FR_FastPublishVoiceViewTouchEnd();
        delegate->FR_FastPublishVoiceViewTouchMoveWillCancle(false);
      }
      break;
    default:
      break;
  }
}

bool FR_FastPublishToolView::textViewShouldBeginEditing(ui::TextView&) {
  if (HVNavigationHelper::cheakNeedLogin()) return false;
  // Focus taken during voice mode brings back the typing height. The host is asked for the bar
  // alone here; the keyboard's height is added when its notification comes.
  if (isBeginVoice_) {
    setH(lastH_);
    lastH_ = kHeight;
    changeSuperOffSet(h());
    isBeginVoice_ = false;
    if (voiceImageButton_) voiceImageButton_->setSelected(false);
  }
  showEmojiButton();
  return true;
}

void FR_FastPublishToolView::textViewDidBeginEditing(ui::TextView&) { report(kFastPublishText); }

void FR_FastPublishToolView::textViewDidChange(ui::TextView&) { grow(false); }

bool FR_FastPublishToolView::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                             const std::string& text) {
  if (!mostCharacters_) return true;
  const std::u16string now = toUtf16(view.text());
  // Offsets are UTF-16 units, as the range is. Both are clamped to the text, since substr throws
  // on a start past the end and a negative value would turn into a huge size_t.
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(range.location, 0)), now.size());
  const std::size_t gone = std::min(static_cast<std::size_t>(std::max(range.length, 0)), now.size() - at);
  const std::u16string head = now.substr(0, at) + toUtf16(text);
  const std::u16string tail = now.substr(at + gone);
  const std::size_t after = characterCount(head + tail);
  // What does not lengthen the text always goes: a deletion, or a text set longer before the bound came.
  if (after <= *mostCharacters_ || after <= characterCount(now)) return true;
  // Room is what the bound leaves once the tail is kept. With a bound of 10, XYZW put into
  // abcdefgh at 4 makes 12: the tail efgh takes 4, room is 6, and the head abcdXYZW is cut to
  // abcdXY. The result is abcdXYefgh with the cursor at 6. The inner min gives 0 for a tail longer
  // than the bound, where the unsigned subtraction would wrap.
  const std::size_t room = *mostCharacters_ - std::min(characterCount(tail), *mostCharacters_);
  const std::size_t kept = HVEmojiMarkup::cutOutsideTokens(head, room);
  // A cut at or before the insertion point means nothing of the new text fits, and text already
  // there must not be shortened, so the input stays as it is. Otherwise the fitting part is set by
  // hand, and textViewDidChange is called by hand too, because the false returned below refuses
  // the edit itself.
  if (kept > at) {
    view.setText(toUtf8(std::u16string_view(head).substr(0, kept)) + toUtf8(tail));
    view.setSelectedRange({static_cast<int>(kept), 0});
    textViewDidChange(view);
  }
  HVAlertViewShowWithTitleAutoDismiss(
      HVLocalizedFormat("fast_publish_text_too_long", {std::to_string(*mostCharacters_)}), kTooLongSeconds);
  return false;
}

void FR_FastPublishToolView::grow(bool fromReset) {
  const bool empty = textView_->text().empty();
  defaultTextLabel_->setHidden(!empty);
  if (voiceImageButton_) {
    voiceImageButton_->setHidden(!empty);
    sendBtn_->setHidden(empty);
  }
  // One line keeps the bar's own height; each further line adds one line's height.
  const double wanted = kHeight + (textView_->lineCount() - 1) * textView_->lineHeight();
  // At its full height the bar stops growing and the input scrolls to the cursor instead. With a
  // line height of 19, three lines want 40 + 2 * 19 = 78 and fit; four want 97 and are held at
  // kMaxHeight, with a scroll on that step too.
  if (h() >= kMaxHeight && wanted > h()) {
    textView_->scrollRangeToVisible(textView_->selectedRange());
  } else {
    setH(std::min(wanted, kMaxHeight));
    if (wanted > kMaxHeight) textView_->scrollRangeToVisible(textView_->selectedRange());
  }
  if (fromReset) {
    changeSuperOffSet(h() - 1);
    return;
  }
  // Text the emoticon pages put in comes while the input is not focused.
  if (!textView_->isFirstResponder()) keyBoardHight_ = kEmoticonsHeight;
  // A one-line bar over the emoticon pages asks for 40 + 216 = 256 points.
  changeSuperOffSet(h() + keyBoardHight_);
}

// The notifications also come for other inputs' keyboards, so they count only while this one has
// focus. A 250-point keyboard under a 40-point bar asks for 290; the height is then kept for grow
// to add as the text changes.
void FR_FastPublishToolView::keyboardWillChangeFrame(double keyboardHeight) {
  if (!textView_->isFirstResponder()) return;
  changeSuperOffSet(keyboardHeight + h());
  keyBoardHight_ = keyboardHeight;
}

}  // namespace hv
