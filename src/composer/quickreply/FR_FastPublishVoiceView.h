#pragma once
// The square shown over the host screen while the quick-reply bar's hold-to-talk button is held: the seconds,
// a level picture following the input, the cancel picture while the finger is above the cancel line. A press
// long enough and not cancelled hands its clip over once that recording's MP3 is ready; nothing waits for it.
#include <functional>
#include <optional>
#include <string>

#include "composer/HVRecordingPress.h"
#include "platform/ImageView.h"

namespace ui {
class Label;
}

namespace hv {

class FR_FastPublishVoiceView : public ui::ImageView {
  Q_OBJECT

 public:
  using RecordingEnd = std::function<void(const std::string& mp3, const std::string& seconds)>;
  static constexpr double kSide = 130;
  static constexpr int kCancelPicture = 11;

  FR_FastPublishVoiceView(const ui::Rect& frame, RecordingEnd recordingEnd);

  // False when the press records nothing (no input, or the last clip still converts).
  bool startRecording();
  // Stops; true when a clip is on its way to the recording end.
  bool doPauseRecord();
  // The level picture's number: the service's level plus one, 1 (quiet) to 10.
  static int levelPicture(int decibels);

  bool isDeleteState() const { return isDeleteState_; }
  void setIsDeleteState(bool deleteState) { isDeleteState_ = deleteState; }
  bool isRecording() const { return recording_; }
  const std::optional<std::string>& uploadFile() const { return uploadFile_; }
  const std::string& recordTime() const { return recordTime_; }
  ui::Label* currentTimeLab() const { return currentTimeLab_; }
  int shownPicture() const { return shownPicture_; }

 private:
  void observeTick(int seconds, int decibels);
  void heardClip(const std::string& mp3);
  void showPicture(int number);

  RecordingEnd recordingEnd_;
  ui::Label* currentTimeLab_;
  int currentRecordedSeconds_ = 0;
  int shownPicture_ = 1;
  bool recording_ = false;
  bool isDeleteState_ = false;
  // Released, waiting for this press's MP3.
  bool awaitingClip_ = false;
  // The length limit ended the recording under the finger: its clip waits for the release.
  std::optional<std::string> heldClip_;
  std::optional<std::string> uploadFile_;
  std::string recordTime_;
  HVRecordingPress press_;
};

}  // namespace hv
