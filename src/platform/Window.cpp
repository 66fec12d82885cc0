#include "platform/Window.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/AlertPanel.h"
#include "platform/Control.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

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

bool shownInTree(const View& view) { return !view.isHidden() && view.alpha() > 0; }

// Front-most first: the later subviews and what lies inside them before the view itself.
View* frontMost(View& view, const std::function<bool(View&)>& match) {
  if (!shownInTree(view)) return nullptr;
  const auto subs = view.subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (View* found = frontMost(**it, match)) return found;
  }
  return match(view) ? &view : nullptr;
}

// Escape, Alt+Left and the Back key of the desktop's keyboard stand in for the phone's back button.
bool isBackKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Back ||
         (key.key() == Qt::Key_Left && key.modifiers() == Qt::AltModifier);
}

// A held key comes again as a release and a press at the same moment. The toolkit marks such a press as a repeat
// only when it finds it already read beside the release, which a busy window misses: the release's time tells it.
// A press a web page left comes back from the engine after its own release, which a quick tap may give the same
// moment: that press was seen before, and is no repeat.
struct KeyMoments {
  std::pair<int, quint64> press, release;
};

KeyMoments& lastKeys() {
  static KeyMoments moments;
  return moments;
}

bool isRepeat(const QKeyEvent& key) {
  const std::pair moment{key.key(), key.timestamp()};
  return key.isAutoRepeat() ||
         (key.timestamp() != 0 && lastKeys().release == moment && lastKeys().press != moment);
}

// The keys seen before any widget: a back key closes an open front layer over the widget it is going to (a web
// page under a sheet must not take it); Page Up and Page Down scroll the list under the pointer.
class DeviceKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      const auto* release = static_cast<QKeyEvent*>(event);
      lastKeys().release = {release->key(), release->timestamp()};
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isRepeat(*key)) lastKeys().press = {key->key(), key->timestamp()};
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* window = widget ? qobject_cast<Window*>(widget->window()) : nullptr;
    if (!window) return false;
    if (isBackKey(*key)) return !isRepeat(*key) && window->closeFrontLayerOver(*widget);
    if (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown) return false;
    const QPoint pointer = window->mapFromGlobal(QCursor::pos());
    const Point at = window->rect().contains(pointer) ? Point::fromQt(QPointF(pointer)) : window->bounds().center();
    window->scrollPage(at, key->key() == Qt::Key_PageUp ? -1 : 1);
    return true;
  }
};

void watchDeviceKeys() {
  static QPointer<DeviceKeys> keys;
  if (keys || !qApp) return;
  keys = new DeviceKeys(qApp);
  qApp->installEventFilter(keys);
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

Window* Window::panelWindow() {
  const Rect screen = Screen::main().bounds();
  const auto covers = [&screen](const Window* w) {
    const Rect f = w->frame();
    return f.x() <= screen.x() && f.y() <= screen.y() && f.maxX() >= screen.maxX() && f.maxY() >= screen.maxY();
  };
  if (key() && !key()->isHidden() && covers(key())) return key();
  const auto shown = windows();
  const auto front = std::find_if(shown.rbegin(), shown.rend(), covers);
  return front != shown.rend() ? *front : key().data();
}

bool Window::letsLightThrough() const { return !backgroundColor().pattern() && backgroundColor().alpha() < 1; }

void Window::paintEvent(QPaintEvent* event) {
  if (letsLightThrough()) {
    QPainter painter(this);
    drawWindowsUnder(painter, event->region());
  }
  View::paintEvent(event);
}

void Window::drawWindowsUnder(QPainter& painter, const QRegion& region) {
  for (Window* under : windows()) {
    if (under == this) return;
    const QPoint shift = under->geometry().topLeft() - geometry().topLeft();
    const QRegion part = region.translated(-shift) & under->rect();
    if (part.isEmpty()) continue;
    // Drawn apart first: rendering straight onto this window's painter would end the redirection its own
    // drawing still needs.
    const QRect box = part.boundingRect();
    const double ratio = devicePixelRatioF();
    QImage picture((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    under->render(&picture, QPoint(), part);
    painter.save();
    painter.setClipRegion(part.translated(shift));
    painter.drawImage(box.topLeft() + shift, picture);
    painter.restore();
  }
}

bool Window::event(QEvent* event) {
  if (event->type() == QEvent::Hide) handOverPanels();
  if (event->type() == QEvent::UpdateRequest) {
    // What changes under a window that lets light through shows through it.
    const auto shown = windows();
    for (auto it = std::find(shown.begin(), shown.end(), this); it != shown.end(); ++it) {
      if (*it != this && (*it)->letsLightThrough() && (*it)->geometry().intersects(geometry())) (*it)->update();
    }
  }
  return View::event(event);
}

void Window::handOverPanels() {
  Window* next = panelWindow();
  if (!next || next == this || next->isHidden()) return;
  for (View* v : subviews()) {
    if (auto* panel = qobject_cast<AlertPanel*>(v); panel && panel->isVisible()) panel->moveToHost(next);
  }
}

void Window::makeKeyAndVisible() {
  watchDeviceKeys();
  placeOverShownWindows();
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

void Window::placeOverShownWindows() {
  const auto shown = windows();
  const auto under = std::find_if(shown.begin(), shown.end(), [this](const Window* w) { return w != this; });
  // Its inside over the other's inside, title bar over title bar.
  if (under != shown.end())
    setGeometry({(*under)->geometry().topLeft() + frame().origin.toQt().toPoint(), QWidget::size()});
}

void Window::makeKeyWindow() { key() = this; }

View* Window::frontLayer() {
  return frontMost(*this, [](View& v) { return v.isOpenFrontLayer(); });
}

bool Window::closeFrontLayerOver(const QWidget& widget) {
  View* layer = frontLayer();
  if (!layer || layer == &widget || layer->isAncestorOf(&widget)) return false;
  layer->closeForBack();
  return true;
}

void Window::keyPressEvent(QKeyEvent* event) {
  if (!isBackKey(*event)) return View::keyPressEvent(event);
  if (!isRepeat(*event)) goBack();
  event->accept();
}

bool Window::goBack() {
  if (View* layer = frontLayer()) {
    layer->closeForBack();
    return true;
  }
  View* back = frontMost(*this, [this](View& v) {
    auto* control = qobject_cast<Control*>(&v);
    if (!control || !control->isBackButton() || !control->isEnabled()) return false;
    View* hit = hitTest(control->convertPoint(control->boundsCenter(), nullptr));
    return hit && hit->isDescendantOf(control);
  });
  if (back) {
    static_cast<Control*>(back)->sendActionsForControlEvents(TouchUpInside);
    return true;
  }
  // A modal screen without a back button of its own (the picture viewer) closes.
  ViewController* modal = root_ ? root_->presentedViewController() : nullptr;
  while (modal && modal->presentedViewController()) modal = modal->presentedViewController();
  if (!modal) return false;
  modal->dismissViewControllerAnimated(true);
  return true;
}

bool Window::scrollPage(Point at, int pages) {
  for (View* v = hitTest(at); v; v = v->superview()) {
    auto* scroll = qobject_cast<ScrollView*>(v);
    if (scroll && scroll->scrollByPages(pages)) return true;
  }
  return false;
}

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
