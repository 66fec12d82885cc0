/*
 * Drives views in a test without a user: it sets up the application, runs the event loop in turns,
 * finds views in a tree and sends them touches, text and keys. The input helpers finish with
 * pumpEvents(), so that what the input posted is handled before the test looks. Long presses and
 * drags advance the shared AnimationClock instead of waiting, while pumpUntil() measures real
 * time. The pump hooks are shared by the whole process and run on every pump until they are
 * removed.
 */
#include "platform/testing/Testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/AnimationClock.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/TouchDispatcher.h"
#include "platform/WebView.h"
#include "platform/Window.h"

namespace ui::testing {

namespace {

std::map<int, std::function<void()>>& pumpHooks() {
  static std::map<int, std::function<void()>> hooks;
  return hooks;
}

Point middleInWindow(View* view) { return view->convertPoint(view->boundsCenter(), nullptr); }

}  // namespace

void ensureApplication() {
  if (QApplication::instance()) return;
  // The final 0 keeps a platform already set in the environment; offscreen is only the fallback
  // where no display is announced.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  WebView::prepareEngine();
  // QApplication keeps referring to argc and argv for its whole life, so they must be static and
  // not locals.
  static int argc = 1;
  static char name[] = "hvforum";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

void pumpEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const auto hooks = pumpHooks();  // a hook may add or remove hooks
  // Working from the copy, a hook removed during this round can still run in it, and one added
  // waits for the next pump.
  for (const auto& [id, hook] : hooks) hook();
  // A running loop deletes what was let go once control is back with it; a test holding a view must see that.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  QElapsedTimer timer;
  timer.start();
  // A condition that already holds returns without pumping. Once the bound has passed it is asked
  // one last time, so a slow last pump that fulfilled it still counts.
  while (!done()) {
    if (timer.elapsed() > bound.count()) return done();
    pumpEvents();
  }
  return true;
}

int addPumpHook(std::function<void()> hook) {
  // Ids start at 1 and are not reused, and since the map is ordered by id, hooks run in the order
  // they were added.
  static int next = 0;
  pumpHooks().emplace(++next, std::move(hook));
  return next;
}

void removePumpHook(int id) { pumpHooks().erase(id); }

void advanceTime(double seconds) {
  AnimationClock::shared().advance(seconds);
  pumpEvents();
}

// Lists a view before its subviews, branch by branch. The text searches take the first match, so a
// parent wins over a child showing the same text. A null root gives an empty list.
std::vector<View*> allViews(View* root) {
  std::vector<View*> views;
  if (!root) return views;
  views.push_back(root);
  for (View* s : root->subviews()) {
    const auto sub = allViews(s);
    views.insert(views.end(), sub.begin(), sub.end());
  }
  return views;
}

std::vector<View*> findViews(View* root, const std::function<bool(View*)>& match) {
  std::vector<View*> found;
  for (View* v : allViews(root)) {
    if (match(v)) found.push_back(v);
  }
  return found;
}

View* findViewWithText(View* root, const std::string& text) {
  const auto found = findViews(root, [&](View* v) { return v->displayedText() == text; });
  return found.empty() ? nullptr : found.front();
}

View* findViewContainingText(View* root, const std::string& text) {
  const auto found = findViews(root, [&](View* v) { return v->displayedText().find(text) != std::string::npos; });
  return found.empty() ? nullptr : found.front();
}

bool isVisible(const View* view) {
  // One hidden or fully transparent ancestor is enough to hide the view. Position and clipping
  // play no part, so a view scrolled out of sight still counts as visible.
  for (const View* v = view; v; v = v->superview()) {
    if (v->isHidden() || v->alpha() <= 0) return false;
  }
  return view != nullptr;
}

View* tapAt(View* root, Point windowPoint) {
  auto& touches = TouchDispatcher::shared();
  touches.begin(*root, windowPoint);
  // Read while the touch is still down, so that the answer belongs to this touch and not to what
  // its end sets off.
  View* hit = touches.currentTouch().view;
  touches.end(windowPoint);
  pumpEvents();
  return hit;
}

View* tap(View* view) {
  // Pending events may still move the view, so they are handled before its middle is worked out.
  pumpEvents();
  return tapAt(view->rootView(), middleInWindow(view));
}

View* longPress(View* view, double seconds) {
  pumpEvents();
  auto& touches = TouchDispatcher::shared();
  const Point p = middleInWindow(view);
  touches.begin(*view->rootView(), p);
  View* hit = touches.currentTouch().view;
  // The time passes between begin and end, so anything timed on the animation clock sees the
  // finger held down.
  advanceTime(seconds);
  touches.end(p);
  pumpEvents();
  return hit;
}

View* drag(View* root, Point from, Point to, int steps, double secondsPerStep) {
  pumpEvents();
  auto& touches = TouchDispatcher::shared();
  touches.begin(*root, from);
  View* hit = touches.currentTouch().view;
  // At least one step, or the division below would be by zero and no move would be sent.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    advanceTime(secondsPerStep);
    // Four steps from 0 to 100 move to 25, 50, 75 and 100. Time advances before each move, so the
    // moves are spread out in time instead of arriving at once.
    const double f = static_cast<double>(i) / steps;
    touches.move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  touches.end(to);
  pumpEvents();
  return hit;
}

namespace {

// UTF-8 text cut into its characters.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 晴 starts with 0xE6, which is below 0xF0, so three bytes are
    // taken. For a character cut off at the end of the text, substr() returns what is left and the
    // loop ends.
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

bool typeText(View* input, const std::string& text) {
  // An input without focus is given it first; if it refuses, nothing is typed.
  if (!input || (!input->isFirstResponder() && !input->becomeFirstResponder())) return false;
  bool all = true;
  for (const auto& key : characters(text)) {
    if (auto* field = dynamic_cast<TextField*>(input)) {
      // In a single-line field a newline presses Return and does not affect the result; a TextView
      // gets it as text.
      if (key == "\n") {
        field->pressReturn();
      } else {
        // The insertion stands before && all, so a refused character does not stop the later ones
        // from being tried.
        all = field->insertText(key) && all;
      }
    } else if (auto* view = dynamic_cast<TextView*>(input)) {
      all = view->insertText(key) && all;
    }
  }
  pumpEvents();
  return all;
}

bool pressKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  Window* window = Window::keyWindow();
  if (!window) return false;
  QWidget* focused = window->focusWidget();
  // The focused widget gets the key first, and Qt passes a press it ignores up through its
  // parents. The result says only that there was a key window, not that anything used the key.
  QWidget* receiver = focused ? focused : window;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(receiver, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(receiver, &release);
  pumpEvents();
  return true;
}

bool pressBackspace(View* input, int times) {
  bool all = true;
  for (int i = 0; i < times; ++i) {
    // As in typeText(), the call comes before && all, so the remaining presses still happen after
    // one fails.
    if (auto* field = dynamic_cast<TextField*>(input)) all = field->deleteBackward() && all;
    if (auto* view = dynamic_cast<TextView*>(input)) all = view->deleteBackward() && all;
  }
  pumpEvents();
  return all;
}

bool drawsBlank(View* view) {
  pumpEvents();
  // Premultiplied pixels compare as well as plain ones; converting would hand a big picture to Qt's threads.
  const QImage image = view->renderImage(1);
  // The first pixel that is not fully transparent sets the colour to compare with, and one
  // differing pixel ends the search. A picture with nothing but transparent pixels, or with no
  // pixels, counts as blank.
  std::optional<QRgb> colour;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      if (!colour) colour = line[x];
      if (line[x] != *colour) return false;
    }
  }
  return true;
}

bool writePng(View* view, const std::string& path, double scale) {
  // Lets pending changes reach the view before it is drawn to the file.
  pumpEvents();
  return view->writePng(path, scale);
}

}  // namespace ui::testing
