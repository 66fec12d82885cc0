#include "platform/Window.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "platform/Screen.h"

namespace ui {

namespace {
QPointer<Window>& key() {
  static QPointer<Window> window;
  return window;
}
long nextShownOrder() {
  static long order = 0;
  return ++order;
}
}  // namespace

Window::Window(const Rect& frame) : View(frame) { setBackgroundColor(Color::clear()); }

Window::Window() : Window(Screen::main().bounds()) {}

Window::~Window() {
  if (key() == this) {
    key() = nullptr;
    resignKeyWindow();
  }
  if (root_) {
    if (View* v = root_->viewIfLoaded()) {
      v->setParent(nullptr);  // the root controller owns its view, not this window
    }
  }
}

void Window::setWindowLevel(double level) {
  level_ = level;
  stack();
}

std::vector<Window*> Window::windows() {
  std::vector<Window*> shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<Window*>(w);
    if (window != nullptr && window->shownOrder_ > 0 && !window->isHidden()) {
      shown.push_back(window);
    }
  }
  std::sort(shown.begin(), shown.end(), [](const Window* a, const Window* b) {
    return a->level_ != b->level_ ? a->level_ < b->level_ : a->shownOrder_ < b->shownOrder_;
  });
  return shown;
}

Window* Window::keyWindow() { return key(); }

void Window::makeKeyAndVisible() {
  setHidden(false);
  shownOrder_ = nextShownOrder();
  show();
  makeKeyWindow();
  stack();
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
}

void Window::makeKeyWindow() { key() = this; }

void Window::resignKeyWindow() {
  if (key() != nullptr && key() != this) {
    return;
  }
  key() = nullptr;
  const auto shown = windows();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (*it != this) {
      key() = *it;
      return;
    }
  }
}

void Window::stack() {
  for (Window* window : windows()) {
    window->raise();
  }
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  if (root == root_) {
    return;
  }
  const bool shown = shownOrder_ > 0 && !isHidden();
  std::shared_ptr<ViewController> old = std::exchange(root_, std::move(root));
  if (old && shown) {
    old->beginAppearanceTransition(false, false);
  }
  if (root_) {
    View* body = root_->view();
    body->setFrame(bounds());
    addSubview(body);
    if (shown) {
      root_->beginAppearanceTransition(true, false);
    }
  }
  if (old) {
    if (View* v = old->viewIfLoaded()) {
      v->removeFromSuperview();
    }
    if (shown) {
      old->endAppearanceTransition();
    }
  }
  if (root_ && shown) {
    root_->endAppearanceTransition();
  }
}

}  // namespace ui
