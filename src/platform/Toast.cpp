/*
 * Shows a short text in a box over a view and takes it away after a delay. A request enters
 * through show(), which tells the observers and then either stores it while a hold is on or passes
 * it to present(), which builds the box and starts its removal. Holds are counted in one shared
 * record, and the release() that brings the count to zero presents what waited.
 */
#include "platform/Toast.h"

#include <QPointer>
#include <map>
#include <utility>
#include <vector>

#include "platform/DelayedCall.h"
#include "platform/Label.h"
#include "platform/Window.h"

namespace ui {

namespace {
constexpr double kToastPadding = 10;

std::map<int, Toast::Observer>& toastObservers() {
  static std::map<int, Toast::Observer> all;
  return all;
}

struct HeldToasts {
  int holds = 0;
  std::vector<std::pair<std::string, double>> waiting;
};

HeldToasts& heldToasts() {
  static HeldToasts held;
  return held;
}

// True means the toast was taken care of here. A repeat keeps the first duration: "a" for 2
// seconds, then "a" for 5, leaves one entry of 2.
bool holdIfHeld(const std::string& text, double seconds) {
  auto& held = heldToasts();
  if (held.holds == 0) return false;
  for (const auto& [waitingText, waitingSeconds] : held.waiting) {
    if (waitingText == text) return true;
  }
  held.waiting.emplace_back(text, seconds);
  return true;
}
}  // namespace

Toast::Toast(std::string text) : text_(std::move(text)) {
  setBackgroundColor(Color(0, 0, 0, 0.75));
  setCornerRadius(6);
  setUserInteractionEnabled(false);
  auto* label = new Label(Rect{kToastPadding, kToastPadding, kTextWidth, 0});
  label->setText(text_);
  label->setFont(Font::systemFont(15));
  label->setTextColor(Color::white());
  label->setTextAlignment(TextAlignment::Center);
  label->setNumberOfLines(0);
  label->setLineBreakMode(LineBreakMode::WordWrap);
  label->setSize({kTextWidth, label->sizeThatFits({kTextWidth, 10000}).height});
  addSubview(label);
  // A label 36 points high gives a box of 224 by 56.
  setSize({kTextWidth + 2 * kToastPadding, label->h() + 2 * kToastPadding});
}

Toast* Toast::show(const std::string& text, double seconds, View* host) {
  if (text.empty()) {
    return nullptr;
  }
  // A copy, so an observer may add or remove observers during the round without upsetting the
  // loop.
  const auto watching = toastObservers();
  for (const auto& [id, observer] : watching) {
    observer(text, seconds);
  }
  // A toast given its own host does not wait, even during a hold. One that waits was announced
  // above, and release() does not announce it again.
  if (host == nullptr && holdIfHeld(text, seconds)) {
    return nullptr;
  }
  return present(text, seconds, host ? host : Window::panelWindow());
}

Toast* Toast::present(const std::string& text, double seconds, View* host) {
  if (host == nullptr) {
    return nullptr;
  }
  auto* toast = new Toast(text);
  toast->setCenter(host->bounds().center());
  host->addSubview(toast);
  // Goes null if the toast is destroyed with its host before the delay is over.
  QPointer<Toast> shown(toast);
  DelayedCall::performAfterDelay(seconds, [shown] {
    if (shown) {
      shown->removeFromSuperview();
      // Once off its superview the toast has no parent to delete it.
      shown->deleteLater();
    }
  });
  return toast;
}

View* Toast::hitTest(Point) { return nullptr; }

int Toast::addObserver(Observer observer) {
  static int next = 0;
  toastObservers().emplace(++next, std::move(observer));
  return next;
}

void Toast::removeObserver(int id) { toastObservers().erase(id); }

void Toast::hold() { ++heldToasts().holds; }

void Toast::release() {
  auto& held = heldToasts();
  // Holds nest: two need two releases. A release without a hold does nothing.
  if (held.holds == 0 || --held.holds > 0) return;
  const auto waiting = std::exchange(held.waiting, {});
  for (const auto& [text, seconds] : waiting) {
    present(text, seconds, Window::panelWindow());
  }
}

}  // namespace ui
