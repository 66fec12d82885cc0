#include "composer/HVRecordingPress.h"

#include <filesystem>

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
  if (phase_ != Phase::Idle) return false;
  auto& audio = HVAudioHelper::sharedInstance();
  // Another screen's recording is not this press's.
  if (audio.isRecording()) return false;
  cancelled_ = false;
  audio.startRecord();
  // Refused (no input, no folder): the member hears why, and the release hands nothing.
  phase_ = audio.isRecording() ? Phase::Recording : Phase::Idle;
  if (phase_ == Phase::Idle && audio.audioStateModel().error) ui::Toast::show(*audio.audioStateModel().error, 1.5);
  return phase_ == Phase::Recording;
}

void HVRecordingPress::end(bool cancelled) {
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
      if (phase_ == Phase::Recording || phase_ == Phase::Converting) finish();
      break;
    default:
      break;
  }
}

}  // namespace hv
