#pragma once
// The composer's hold-to-talk overlay: a button to hold while speaking, the level and the seconds beside it,
// and a hint that sliding up cancels. A clip recorded by a press goes to the pane when its MP3 is ready.
#include <functional>
#include <optional>
#include <string>

#include "composer/HVRecordingPress.h"
#include "platform/ImageView.h"

namespace ui {
class Button;
class GestureRecognizer;
class Label;
}  // namespace ui

namespace hv {

class PublishSpeakView : public ui::ImageView {
  Q_OBJECT

 public:
  using SpeakEnd = std::function<void(const std::string& mp3)>;

  PublishSpeakView(const ui::Rect& frame, SpeakEnd speakEnd);

  // Shown again, it starts from the quiet level picture and no seconds.
  void show();
  // The level picture's number for a level: 1 (silence) to 7 (loudest).
  static int levelPicture(int decibels);

  const std::optional<std::string>& uploadFile() const { return uploadFile_; }
  void setUploadFile(const std::optional<std::string>& path) { uploadFile_ = path; }
  bool isDeleteState() const { return isDeleteState_; }
  bool isRecording() const { return press_.isRecording(); }

  ui::Button* speakBtn() const { return speakBtn_; }
  ui::Button* hiddenBtn() const { return hiddenBtn_; }
  ui::ImageView* VolumeView() const { return VolumeView_; }
  ui::Label* currentTimeLab() const { return currentTimeLab_; }
  ui::Label* infor() const { return infor_; }

 private:
  void touchBeginRecording(ui::GestureRecognizer& press);
  void showLevel(int seconds, int decibels);

  SpeakEnd speakEnd_;
  ui::Button* hiddenBtn_;
  ui::ImageView* VolumeView_;
  ui::Label* currentTimeLab_;
  ui::Button* speakBtn_;
  ui::Label* infor_;
  bool isDeleteState_ = false;
  int lastLevel_ = 1;
  std::optional<std::string> uploadFile_;
  HVRecordingPress press_;
};

}  // namespace hv
