#pragma once
#include <string_view>

#include "core/HVNotificationCenter.h"
#include "platform/AnimationClock.h"
#include "platform/Geometry.h"

namespace ui {

// The stand-in for a phone's soft keyboard. It rises when a text input becomes first responder and falls when
// the last one resigns, posting will/did show and hide (and frame changes) at once through the notification
// centre, with its begin and end frames in screen coordinates, so screens lay out as on a phone. A desktop
// member types on a hardware keyboard, so it takes no room there: a drawn keyboard could not be typed on and
// would only push inputs and conversations up a third of the window. Screens still get every notification.
class Keyboard {
 public:
  static constexpr std::string_view WillShowNotification = "KeyboardWillShowNotification";
  static constexpr std::string_view DidShowNotification = "KeyboardDidShowNotification";
  static constexpr std::string_view WillHideNotification = "KeyboardWillHideNotification";
  static constexpr std::string_view DidHideNotification = "KeyboardDidHideNotification";
  static constexpr std::string_view WillChangeFrameNotification = "KeyboardWillChangeFrameNotification";
  static constexpr std::string_view DidChangeFrameNotification = "KeyboardDidChangeFrameNotification";
  static constexpr double kAnimationDuration = 0.25;
  static constexpr double kDefaultHeight = 0;

  static Keyboard& shared();

  void show();
  void hide();
  bool isVisible() const { return visible_; }
  // Where the keyboard is (shown) or would be (hidden: just below the screen).
  Rect frame() const;
  double height() const { return height_; }
  // A phone's keyboard or a custom input area changes the height; a shown keyboard posts a frame change.
  void setHeight(double height);
  void resetForTesting();

  // Reading a keyboard notification.
  static Rect endFrame(const hv::HVNotification& notification);
  static Rect beginFrame(const hv::HVNotification& notification);
  static double animationDuration(const hv::HVNotification& notification);

 private:
  Rect frameWhen(bool visible) const;
  void post(std::string_view will, std::string_view did, Rect begin, Rect end);

  bool visible_ = false;
  double height_ = kDefaultHeight;
  AnimationClock::Id didEvent_ = 0;
};

}  // namespace ui
