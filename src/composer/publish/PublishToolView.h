#pragma once
// The composer's toolbar: a 42-point bar with an emoticon button and an @ button that rides on the keyboard
// while the content is edited, and the emoticon pages below it, hidden until the emoticon button is selected.
#include "composer/emoticons/HV_EmojiView.h"
#include "platform/View.h"

namespace ui {
class Button;
class TextView;
class ViewController;
}  // namespace ui

namespace hv {

class PublishToolViewDelegate {
 public:
  virtual ~PublishToolViewDelegate() = default;
  virtual void PublishToolViewEmojiViewShow() {}
  virtual void PublishToolViewEmojiViewHidden() {}
  virtual void PublishToolViewAtFriend() {}
};

class PublishToolView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kBarHeight = 42;
  static constexpr double kPagesHeight = 216;

  PublishToolView(const ui::Rect& frame, ui::TextView* textView);

  void setDelegate(PublishToolViewDelegate* delegate) { delegate_ = delegate; }
  void EmojiBtnClick();
  void AtButtonClick();

  // Selected while the emoticon pages are up.
  ui::Button* imageButton() const { return imageButton_; }
  ui::Button* friendButton() const { return friendButton_; }
  HV_EmojiView* EmojiView() const { return EmojiView_; }

  // Only the bar, and the pages while they are up: otherwise the rest lies under the keyboard.
  bool pointInside(ui::Point point) override;

 private:
  PublishToolViewDelegate* delegate_ = nullptr;
  ui::Button* imageButton_;
  ui::Button* friendButton_;
  HV_EmojiView* EmojiView_;
};

}  // namespace hv
