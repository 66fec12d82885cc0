/*
 * Shows the level and seconds of a held recording and hands over its clip. startRecording begins
 * the press, ticks redraw the view, and doPauseRecord decides at the release whether the clip is
 * wanted. The clip can come before or after that release: heldClip_ keeps an early one, and
 * awaitingClip_ marks that a late one is to be passed on.
 */
#include "composer/quickreply/FR_FastPublishVoiceView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/HVGlobal.h"
#include "platform/Label.h"

namespace hv {

namespace {

std::string voiceViewSeconds(int seconds) { return std::to_string(seconds) + "''"; }

// Levels 1 to 10, then the cancel picture.
constexpr std::array<const char*, FR_FastPublishVoiceView::kCancelPicture> kVoiceViewPictures{
    "fr_forum_recording_img1_1.png", "fr_forum_recording_img1_2.png",  "fr_forum_recording_img1_3.png",
    "fr_forum_recording_img1_4.png", "fr_forum_recording_img1_5.png",  "fr_forum_recording_img1_6.png",
    "fr_forum_recording_img1_7.png", "fr_forum_recording_img1_8.png",  "fr_forum_recording_img1_9.png",
    "fr_forum_recording_img1_10.png", "fr_forum_recording_img1_11.png"};

}  // namespace

FR_FastPublishVoiceView::FR_FastPublishVoiceView(const ui::Rect& frame, RecordingEnd recordingEnd)
    : ui::ImageView(frame),
      recordingEnd_(std::move(recordingEnd)),
      press_({[this](int seconds, int decibels) { observeTick(seconds, decibels); },
              [this](const std::string& mp3) { heardClip(mp3); }}) {
  setUserInteractionEnabled(true);
  showPicture(1);
  currentTimeLab_ = new ui::Label(ui::Rect{5, frame.height() * 0.5 - 10, frame.width() - 10, 20});
  currentTimeLab_->setTextAlignment(ui::TextAlignment::Right);
  currentTimeLab_->setFont(ui::Font::systemFont(12));
  currentTimeLab_->setBackgroundColor(ui::Color::clear());
  currentTimeLab_->setTextColor(ui::Color::white());
  addSubview(currentTimeLab_);
}

// A level of 4 shows picture 5, 0 or less shows 1, and 9 or more shows 10, so no level can reach
// the cancel picture.
int FR_FastPublishVoiceView::levelPicture(int decibels) { return std::clamp(decibels + 1, 1, kCancelPicture - 1); }

// Numbers count from 1 up to kCancelPicture; 0 would wrap to a huge index.
void FR_FastPublishVoiceView::showPicture(int number) {
  shownPicture_ = number;
  setImage(ui::Image::named(kVoiceViewPictures[static_cast<std::size_t>(number - 1)]));
}

// A refused begin leaves the previous label and picture in place, and the false in recording_
// tells doPauseRecord that this press never ran.
bool FR_FastPublishVoiceView::startRecording() {
  recording_ = press_.begin();
  if (!recording_) return false;
  currentRecordedSeconds_ = 0;
  awaitingClip_ = false;
  heldClip_.reset();
  currentTimeLab_->setText(voiceViewSeconds(0));
  showPicture(1);
  return true;
}

void FR_FastPublishVoiceView::observeTick(int seconds, int decibels) {
  currentRecordedSeconds_ = seconds;
  currentTimeLab_->setText(voiceViewSeconds(seconds));
  showPicture(isDeleteState_ ? kCancelPicture : levelPicture(decibels));
}

// Under the finger the clip is only kept, since the release may still drop it. After the release
// an unawaited clip goes no further than uploadFile_.
void FR_FastPublishVoiceView::heardClip(const std::string& mp3) {
  uploadFile_ = mp3;
  if (recording_) {
    heldClip_ = mp3;
    return;
  }
  if (!awaitingClip_) return;
  awaitingClip_ = false;
  if (recordingEnd_) recordingEnd_(mp3, recordTime_);
}

// Returns true when a clip was handed over or is still to come, false when the press gave none.
bool FR_FastPublishVoiceView::doPauseRecord() {
  if (!recording_) {
    // A refused press: its release says why once more.
    press_.end(true);
    return false;
  }
  recording_ = false;
  // Stored as text now, because a late clip is handed over with it from heardClip.
  recordTime_ = std::to_string(currentRecordedSeconds_);
  // An error may have ended the recording under the finger: then no clip comes.
  const bool clipComing = press_.isRecording() || heldClip_;
  // One second is still too short; two is the first length kept.
  if (currentRecordedSeconds_ <= 1 || isDeleteState_ || !clipComing) {
    press_.end(true);
    // The exchange empties heldClip_, so a discarded clip cannot be handed over later.
    if (heldClip_) HVRecordingPress::discardClip(*std::exchange(heldClip_, std::nullopt));
    if (currentRecordedSeconds_ <= 1) {
      currentTimeLab_->setText(HVLocalizedString("fast_publish_voice_shortTime"));
      showPicture(kCancelPicture);
    }
    return false;
  }
  currentTimeLab_->setText(voiceViewSeconds(0));
  if (heldClip_) {
    const std::string mp3 = *std::exchange(heldClip_, std::nullopt);
    if (recordingEnd_) recordingEnd_(mp3, recordTime_);
    return true;
  }
  // Set before the press ends, so a clip arriving during that call is still passed on.
  awaitingClip_ = true;
  press_.end(false);
  return true;
}

}  // namespace hv
