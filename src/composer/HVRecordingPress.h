#pragma once
// One hold-to-talk press over the audio service: a press starts a recording, its release stops it, and the clip
// comes back only when that very recording's MP3 is ready. A release in the cancel area, an error, or no MP3
// within 10 seconds hands nothing, and the MP3 of a cancelled recording is deleted; a press while the last one
// still converts is ignored. Levels and seconds are passed on as they come. A press refused (no microphone) or a
// recording that fails says why in a toast, and the release says it again once that toast has gone: the
// overlay the finger held never closes on silence.
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "composer/HVAudioHelper.h"

namespace ui {
class Timer;
class Toast;
}

namespace hv {

class HVRecordingPress {
 public:
  struct Handlers {
    std::function<void(int seconds, int decibels)> tick;
    std::function<void(const std::string& mp3)> clip;
  };
  static constexpr double kConversionWait = 10;
  static constexpr double kWordSeconds = 1.5;

  explicit HVRecordingPress(Handlers handlers);
  ~HVRecordingPress();
  HVRecordingPress(const HVRecordingPress&) = delete;
  HVRecordingPress& operator=(const HVRecordingPress&) = delete;

  // False when the press is ignored (the last recording still converts).
  bool begin();
  // The finger lifted; cancelled when it was in the cancel area.
  void end(bool cancelled);
  bool isRecording() const { return phase_ == Phase::Recording; }
  bool isConverting() const { return phase_ == Phase::Converting; }
  // A clip this press made and the member did not keep.
  static void discardClip(const std::string& mp3);

 private:
  // Starting: the service is asked to record, and what it answers at once is this press's.
  enum class Phase { Idle, Starting, Recording, Converting };
  void heard(const HVAudioStateModel& model);
  void failed(const std::optional<std::string>& why);
  // At the release of a press that failed: its word once more, unless it still shows.
  void sayAgain();
  void finish();

  Handlers handlers_;
  Phase phase_ = Phase::Idle;
  bool cancelled_ = false;
  std::shared_ptr<ui::Timer> wait_;
  // Why this press failed, and the toast saying it while it shows.
  std::optional<std::string> why_;
  QPointer<ui::Toast> said_;
};

}  // namespace hv
