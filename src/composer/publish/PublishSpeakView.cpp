/*
 * A hold-to-record overlay: pressing the button records, lifting the finger ends the recording,
 * and lifting it after sliding up cancels. The gesture handler drives press_, which reports back
 * seconds and loudness for showLevel and, through its second callback, the mp3 path that is stored
 * and passed to speakEnd. The flag isDeleteState_ links the two sides: finger movement sets it,
 * showLevel reads it for the picture, and the end of the press hands it to press_. The view hides
 * itself after each press, so show() is needed before the next.
 */
#include "composer/publish/PublishSpeakView.h"

#include <algorithm>
#include <array>

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"

namespace hv {

namespace {

constexpr std::array<const char*, 7> kPublishSpeakViewLevels{
    "fr_forum_recording2_img1_1.png", "fr_forum_recording2_img1_2.png", "fr_forum_recording2_img1_3.png",
    "fr_forum_recording2_img1_4.png", "fr_forum_recording2_img1_5.png", "fr_forum_recording2_img1_6.png",
    "fr_forum_recording2_img1_7.png"};

// Level pictures are numbered 1 to 7.
ui::Image PublishSpeakViewLevel(int number) {
  // The clamp keeps the array index within 0 to 6: number 0 gives the first picture, 9 the last.
  return ui::Image::named(kPublishSpeakViewLevels[static_cast<std::size_t>(std::clamp(number, 1, 7) - 1)]);
}

}  // namespace

PublishSpeakView::PublishSpeakView(const ui::Rect& frame, SpeakEnd speakEnd)
    : ui::ImageView(frame),
      speakEnd_(std::move(speakEnd)),
      press_({[this](int seconds, int decibels) { showLevel(seconds, decibels); },
              [this](const std::string& mp3) {
                // Stored before the callback runs, so uploadFile_ is already current while
                // speakEnd_ executes.
                uploadFile_ = mp3;
                if (speakEnd_) speakEnd_(mp3);
              }}) {
  setImage(ui::Image::named("fr_forum_bg7.png"));
  setUserInteractionEnabled(true);
  const double width = frame.width();
  const double height = ui::Screen::main().bounds().height();
  // Added first, so it lies beneath the other controls and takes only taps that miss them.
  hiddenBtn_ = new ui::Button(bounds());
  hiddenBtn_->addAction([this](ui::Control&) { setHidden(true); }, ui::TouchUpInside);
  addSubview(hiddenBtn_);
  // Placed from the screen's height, while the hint label uses the frame's, so the two line up
  // only if the frame is as tall as the screen.
  VolumeView_ = new ui::ImageView(ui::Rect{(width - 53) / 2, height - 265, 53, 93});
  VolumeView_->setImage(PublishSpeakViewLevel(6));
  addSubview(VolumeView_);
  currentTimeLab_ = new ui::Label(ui::Rect{VolumeView_->right() + 4, VolumeView_->y(), 80, 12});
  currentTimeLab_->setFont(ui::Font::systemFont(12));
  currentTimeLab_->setTextColor(ui::Color::white());
  addSubview(currentTimeLab_);
  speakBtn_ = new ui::Button(ui::Rect{(width - 60) / 2, height - 108, 60, 60});
  speakBtn_->setBackgroundImage(ui::Image::named("fr_forum_recording2_img2_n.png"));
  for (auto state : {ui::StateHighlighted, ui::StateSelected})
    speakBtn_->setBackgroundImage(ui::Image::named("fr_forum_recording2_img2_h.png"), state);
  speakBtn_->setTitle(HVLocalizedString("sendTopic_recording"));
  speakBtn_->setTitleColor(ui::Color::fromHexString("FFFFFF"));
  speakBtn_->titleLabel()->setFont(ui::Font::systemFont(16));
  // Four characters at 16 points outgrow the 60-point button: two to a line, inset so the lines break evenly.
  speakBtn_->titleLabel()->setNumberOfLines(2);
  speakBtn_->titleLabel()->setLineBreakMode(ui::LineBreakMode::CharWrap);
  // Insets of 10 leave 40 of the 60 points: two characters take 32, a third would need 48.
  speakBtn_->setTitleEdgeInsets({0, 10, 0, 10});
  auto* hold = new ui::LongPressGestureRecognizer(speakBtn_, [this](ui::GestureRecognizer& r) { touchBeginRecording(r); });
  // Nearly no delay, so recording starts on touch and not after a usual long press.
  hold->setMinimumPressDuration(0.01);
  addSubview(speakBtn_);
  infor_ = new ui::Label(ui::Rect{0, frame.height() - 22 - 12, width, 12});
  infor_->setText(HVLocalizedString("sendTopic_up_slide_to_cancel_sending"));
  infor_->setFont(ui::Font::systemFont(12));
  infor_->setTextAlignment(ui::TextAlignment::Center);
  infor_->setTextColor(ui::Color::fromHexString("ADADAD"));
  addSubview(infor_);
}

void PublishSpeakView::show() {
  VolumeView_->setImage(PublishSpeakViewLevel(1));
  currentTimeLab_->setText("0''");
  setHidden(false);
}

int PublishSpeakView::levelPicture(int decibels) {
  // Scales and truncates before clamping: 5 gives 3.5 and picture 3, 12 gives 8.4 and picture 7,
  // and zero or less gives picture 1.
  return std::clamp(static_cast<int>(decibels * 0.7), 1, 7);
}

void PublishSpeakView::showLevel(int seconds, int decibels) {
  currentTimeLab_->setText(std::to_string(seconds) + "''");
  lastLevel_ = levelPicture(decibels);
  // In the cancel zone picture 7 replaces the measured one, which lastLevel_ still keeps.
  VolumeView_->setImage(PublishSpeakViewLevel(isDeleteState_ ? 7 : lastLevel_));
}

void PublishSpeakView::touchBeginRecording(ui::GestureRecognizer& recognizer) {
  using State = ui::GestureRecognizer::State;
  switch (recognizer.state()) {
    case State::Began:
      speakBtn_->setSelected(true);
      currentTimeLab_->setText("");
      VolumeView_->setImage(PublishSpeakViewLevel(1));
      press_.begin();
      // Keeps a second finger from hiding the view in the middle of a recording.
      hiddenBtn_->setEnabled(false);
      break;
    case State::Changed:
      // The cancel zone is everything above the level picture's bottom edge, 64 points over the
      // button's top. Sliding back down clears the flag, and the picture follows at the next level
      // report.
      isDeleteState_ = recognizer.locationInView(this).y < VolumeView_->bottom();
      break;
    case State::Ended:
    case State::Cancelled:
    case State::Failed: {
      speakBtn_->setSelected(false);
      // Copied before the reset, since press_.end needs the old value and the next press must
      // start uncancelled.
      const bool cancelled = isDeleteState_;
      isDeleteState_ = false;
      setHidden(true);
      press_.end(cancelled);
      currentTimeLab_->setText("0''");
      hiddenBtn_->setEnabled(true);
      break;
    }
    default:
      break;
  }
}

}  // namespace hv
