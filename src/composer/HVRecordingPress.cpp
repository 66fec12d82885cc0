#include "composer/HVRecordingPress.h"

#include <filesystem>

#include "core/HVGlobal.h"
#include "platform/Timer.h"
#include "platform/Toast.h"

namespace hv {

HVRecordingPress::HVRecordingPress(Handlers handlers) : handlers_(std::move(handlers)) {
  HVAudioHelper::sharedInstance().addObserver(this, [this](const HVAudioStateModel& model) { heard(model); });
}

HVRecordingPress::~HVRecordingPress() {
  HVAudioHelper::sharedInstance().removeObserver(this);
  if (wait_) wait_->invalidate();
  if (phase_ == Phase::Recording) HVAudioHelper::sharedInstance().stopRecording();
}

bool HVRecordingPress::begin() {
  why_.reset();
  if (phase_ != Phase::Idle) return false;
  auto& audio = HVAudioHelper::sharedInstance();
  // Another screen's recording is not this press's.
  if (audio.isRecording()) return false;
  cancelled_ = false;
  phase_ = Phase::Starting;
  audio.startRecord();
  // Refused (no input, no folder): the error was heard and said, and the release hands nothing.
  if (phase_ == Phase::Starting) phase_ = audio.isRecording() ? Phase::Recording : Phase::Idle;
  return phase_ == Phase::Recording;
}

void HVRecordingPress::end(bool cancelled) {
  if (phase_ == Phase::Idle) return sayAgain();
  if (phase_ != Phase::Recording) return;
  cancelled_ = cancelled;
  phase_ = Phase::Converting;
  auto& audio = HVAudioHelper::sharedInstance();
  if (audio.isRecording()) audio.stopRecording();
  wait_ = ui::Timer::scheduledTimerWithTimeInterval(kConversionWait, false, [this](ui::Timer&) { finish(); });
}

void HVRecordingPress::discardClip(const std::string& mp3) {
  std::error_code ignored;
  std::filesystem::remove(mp3, ignored);
}

void HVRecordingPress::failed(const std::optional<std::string>& why) {
  const std::string word = why.value_or(HVLocalizedString("audioHelper_record_error"));
  said_ = ui::Toast::show(word, kWordSeconds);
  // While the finger is down, its release says it again.
  if (phase_ != Phase::Converting) why_ = word;
  finish();
}

void HVRecordingPress::sayAgain() {
  // A toast whose time is up leaves its window at once and is deleted later.
  const bool saying = said_ && said_->superview();
  if (why_ && !saying) said_ = ui::Toast::show(*why_, kWordSeconds);
  why_.reset();
}

void HVRecordingPress::finish() {
  phase_ = Phase::Idle;
  if (wait_) wait_->invalidate();
  wait_.reset();
}

void HVRecordingPress::heard(const HVAudioStateModel& model) {
  switch (model.state) {
    case HVAudioHelper::RecordTick:
      if (phase_ == Phase::Recording && handlers_.tick) handlers_.tick(model.currentRecordedSeconds, model.decibels);
      break;
    case HVAudioHelper::Mp3Ready:
      // Also while the finger is still down: the limit stopped this press's recording, and the release that
      // follows finds nothing to stop.
      if (phase_ != Phase::Recording && phase_ != Phase::Converting) break;
      if (model.recordedFilePath) {
        // What the member cancelled is not kept.
        if (cancelled_) discardClip(*model.recordedFilePath);
        else if (handlers_.clip) handlers_.clip(*model.recordedFilePath);
      }
      finish();
      break;
    case HVAudioHelper::RecordError:
      if (phase_ != Phase::Idle) failed(model.error);
      break;
    default:
      break;
  }
}

}  // namespace hv
