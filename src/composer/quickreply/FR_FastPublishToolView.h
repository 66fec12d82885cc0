#pragma once
// The quick-reply input bar: a text input that grows with its text, a left-hand title button, an optional more
// button, a send button, and a hold-to-talk button in place of the input while voice input is on.
#include <cstddef>
#include <optional>

#include "platform/Button.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextView.h"

namespace hv {

// Control codes the bar and the more grid report.
enum HVFastPublishCode {
  kFastPublishTextOnly = 0,  // a title-button type: no title button, no voice toggle
  kFastPublishMore = 830,
  kFastPublishVoice = 831,
  kFastPublishEmoticons = 833,
  kFastPublishFriend = 834,
  kFastPublishLocation = 835,
  kFastPublishAlbum = 836,
  kFastPublishCamera = 837,
  kFastPublishSend = 838,
  kFastPublishText = 839,
  kFastPublishShare = 840,
  kFastPublishNoVoice = 842,  // a title-button type: emoticons, no voice toggle
};

class FR_FastPublishToolViewDelegate {
 public:
  virtual ~FR_FastPublishToolViewDelegate() = default;
  virtual void HV_FastPublishViewButtonAction(int code) = 0;
  virtual void FR_FastPublishVoiceViewTouchBegin() {}
  virtual void FR_FastPublishVoiceViewTouchEnd() {}
  virtual void FR_FastPublishVoiceViewTouchMoveWillCancle(bool) {}
};

// The view that carries a bar and gives it room: the quick-reply panel, the article comment bar.
class FR_FastPublishToolViewHost {
 public:
  virtual ~FR_FastPublishToolViewHost() = default;
  // How many points must show above the host view's bottom edge.
  virtual void setToolViewMoveOffSet(double visibleHeight) = 0;
};

class FR_FastPublishToolView : public ui::View, public ui::TextViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 40;
  static constexpr double kMaxHeight = 95.44001;
  static constexpr double kEmoticonsHeight = 216;
  // The finger this far above the host view's bottom edge cancels a recording: 380 on a 568-point screen.
  static constexpr double kCancelLineAboveBottom = 188;
  // A shorter hold starts no recording.
  static constexpr double kPressSeconds = 1.0;

  FR_FastPublishToolView(const ui::Rect& frame, int titleButtonType, bool needMore);
  ~FR_FastPublishToolView() override;

  static ui::Button* getButtonWithFrame(const ui::Rect& frame, const char* normalImage, const char* highlightImage);

  void fastPublishToolViewInit();
  void fastPublishToolViewPrepareToVoice();
  void fastPublishToolViewEndVoiceToText();
  void fastPublishToolViewTextToVoice();
  void fastPublishishToolViewResignFirstResponder();
  // The emoticon button back in place of the keyboard button, once the emoticon pages are gone.
  void showEmojiButton();
  void showInit();
  void resetText(const std::string& text);
  void changeSuperOffSet(double visibleHeight);
  // The input takes at most this many characters: of an edit that would pass them only what fits goes in,
  // never half an emoticon token, and the member is told. Unbounded unless set.
  void setMostCharacters(std::size_t most) { mostCharacters_ = most; }

  bool textViewShouldBeginEditing(ui::TextView&) override;
  void textViewDidBeginEditing(ui::TextView&) override;
  void textViewDidChange(ui::TextView&) override;
  bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& text) override;

  ui::TextView* textView() const { return textView_; }
  ui::Button* sendBtn() const { return sendBtn_; }
  ui::Button* voiceImageButton() const { return voiceImageButton_; }
  ui::Button* emoijButton() const { return emoijButton_; }
  ui::Button* textKeyboardButton() const { return textKeyboardButton_; }
  ui::Button* moreButton() const { return moreButton_; }
  ui::Button* VoiceBtn() const { return VoiceBtn_; }
  ui::Label* defaultTextLabel() const { return defaultTextLabel_; }
  bool isBeginVoice() const { return isBeginVoice_; }
  FR_FastPublishToolViewDelegate* delegate = nullptr;  // not owned

 private:
  void report(int code);
  void grow(bool fromReset);
  void keyboardWillChangeFrame(double keyboardHeight);
  void touchBeginRecording(ui::GestureRecognizer& press);

  ui::TextView* textView_ = nullptr;
  ui::Button* sendBtn_ = nullptr;
  ui::ImageView* textInputBgView_ = nullptr;
  ui::Label* defaultTextLabel_ = nullptr;
  ui::Button* moreButton_ = nullptr;
  ui::Button* emoijButton_ = nullptr;
  ui::Button* textKeyboardButton_ = nullptr;
  ui::Button* voiceImageButton_ = nullptr;
  ui::Button* VoiceBtn_ = nullptr;
  double keyBoardHight_ = 0;
  double lastH_ = kHeight;
  bool isBeginVoice_ = false;
  std::optional<std::size_t> mostCharacters_;
};

}  // namespace hv
