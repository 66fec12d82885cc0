#include "platform/Toast.h"

#include <QPointer>
#include <map>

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
  setSize({kTextWidth + 2 * kToastPadding, label->h() + 2 * kToastPadding});
}

Toast* Toast::show(const std::string& text, double seconds, View* host) {
  if (text.empty()) {
    return nullptr;
  }
  const auto watching = toastObservers();
  for (const auto& [id, observer] : watching) {
    observer(text, seconds);
  }
  if (host == nullptr) {
    host = Window::keyWindow();
  }
  if (host == nullptr) {
    return nullptr;
  }
  auto* toast = new Toast(text);
  toast->setCenter(host->bounds().center());
  host->addSubview(toast);
  QPointer<Toast> shown(toast);
  DelayedCall::performAfterDelay(seconds, [shown] {
    if (shown) {
      shown->removeFromSuperview();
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

}  // namespace ui
