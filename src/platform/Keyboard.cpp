/*
 * Keeps the state of an on-screen keyboard and announces its changes as notifications. show, hide
 * and setHeight record the old frame, change the state, and pass both frames to post. That sends
 * the will-notifications at once and schedules the did-notifications on AnimationClock for when
 * the animation ends, with didEvent_ naming the one pending batch.
 */
#include "platform/Keyboard.h"

#include "core/HVJson.h"
#include "platform/Screen.h"

namespace ui {

namespace {

// readFrame rebuilds the same keys, such as "frameEndX", so the two must change together.
boost::json::object frameInfo(const char* prefix, Rect r) {
  const std::string p(prefix);
  return {{p + "X", r.x()}, {p + "Y", r.y()}, {p + "Width", r.width()}, {p + "Height", r.height()}};
}

Rect readFrame(const hv::HVNotification& n, const std::string& p) {
  const boost::json::value info(n.userInfo);
  auto read = [&](const std::string& key) { return hv::doubleOf(hv::hv_getObjectForKey(info, key)); };
  return {read(p + "X"), read(p + "Y"), read(p + "Width"), read(p + "Height")};
}

}  // namespace

Keyboard& Keyboard::shared() {
  static Keyboard keyboard;
  return keyboard;
}

Rect Keyboard::frameWhen(bool visible) const {
  const Rect screen = Screen::main().bounds();
  // Hidden means just below the screen at full height: with a screen 800 high and a keyboard of
  // 300, y is 500 when visible and 800 when hidden.
  return {0, visible ? screen.height() - height_ : screen.height(), screen.width(), height_};
}

Rect Keyboard::frame() const { return frameWhen(visible_); }

void Keyboard::show() {
  const Rect begin = frame();
  // Changed before posting, so an observer that asks for frame() gets the new one.
  visible_ = true;
  post(WillShowNotification, DidShowNotification, begin, frame());
}

void Keyboard::hide() {
  if (!visible_) return;
  const Rect begin = frame();
  visible_ = false;
  post(WillHideNotification, DidHideNotification, begin, frame());
}

void Keyboard::setHeight(double height) {
  if (height == height_) return;
  const Rect begin = frame();
  height_ = height;
  // With both names empty, only the change-frame notifications go out; a hidden keyboard just
  // stores the height.
  if (visible_) post({}, {}, begin, frame());
}

void Keyboard::resetForTesting() {
  AnimationClock::shared().cancel(didEvent_);
  didEvent_ = 0;
  visible_ = false;
  height_ = kDefaultHeight;
}

void Keyboard::post(std::string_view will, std::string_view did, Rect begin, Rect end) {
  boost::json::object info = frameInfo("frameBegin", begin);
  for (const auto& [key, value] : frameInfo("frameEnd", end)) info[key] = value;
  info["animationDuration"] = kAnimationDuration;
  // The did-notifications are due before the will-notifications go out: an observer that moves the keyboard
  // again replaces them with its own.
  auto& clock = AnimationClock::shared();
  clock.cancel(didEvent_);
  // did is captured as a view, so its text must outlive the animation; info is copied.
  didEvent_ = clock.schedule(clock.now() + kAnimationDuration, [this, did, info] {
    // Cleared before posting, because an observer may show or hide the keyboard and so store a new
    // event here.
    didEvent_ = 0;
    for (const auto name : {did, DidChangeFrameNotification}) {
      if (!name.empty()) hv::HVNotificationCenter::postNow({std::string(name), std::nullopt, info});
    }
  });
  auto send = [&info](std::string_view name) {
    if (!name.empty()) hv::HVNotificationCenter::postNow({std::string(name), std::nullopt, info});
  };
  send(WillChangeFrameNotification);
  send(will);
}

Rect Keyboard::endFrame(const hv::HVNotification& n) { return readFrame(n, "frameEnd"); }
Rect Keyboard::beginFrame(const hv::HVNotification& n) { return readFrame(n, "frameBegin"); }

double Keyboard::animationDuration(const hv::HVNotification& n) {
  const boost::json::value info(n.userInfo);
  return hv::doubleOf(hv::hv_getObjectForKey(info, "animationDuration"));
}

}  // namespace ui
