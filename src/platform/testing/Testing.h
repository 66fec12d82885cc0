#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/View.h"

// Drives view trees headless: one application per process, finding views, touches, pumping, pictures.
namespace ui::testing {

// Creates the process's QApplication once (offscreen when no display is set); later calls do nothing.
void ensureApplication();

// Runs posted events and pending layout once, then every pump hook (animation clock, timers), then deletes what
// was let go (deleteLater), as the running loop does.
void pumpEvents();
// Pumps until done() holds or the bound passes; answers whether done() held.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(2));
// Called on every pump, so other facilities (animations, timers) advance with the loop.
int addPumpHook(std::function<void()> hook);
void removePumpHook(int id);
// Moves the animation clock (animations, timers, delayed calls, touch times) forward, then pumps.
void advanceTime(double seconds);

// Every view of the tree (the root included), depth first in subview order.
std::vector<View*> allViews(View* root);
std::vector<View*> findViews(View* root, const std::function<bool(View*)>& match);
template <class T>
std::vector<T*> findViews(View* root) {
  std::vector<T*> found;
  for (View* v : allViews(root)) {
    if (auto* t = dynamic_cast<T*>(v)) found.push_back(t);
  }
  return found;
}
template <class T>
T* findView(View* root) {
  const auto found = findViews<T>(root);
  return found.empty() ? nullptr : found.front();
}
View* findViewWithText(View* root, const std::string& text);  // first view showing exactly this text
View* findViewContainingText(View* root, const std::string& text);
// Visible means neither it nor an ancestor is hidden or fully transparent.
bool isVisible(const View* view);

// Touches at the middle of a view (or at a point in root coordinates); each answers the view the touch hit.
View* tap(View* view);
View* tapAt(View* root, Point windowPoint);
View* longPress(View* view, double seconds = 1.0);
// A drag from one point to another in root coordinates, in the given number of moves.
View* drag(View* root, Point from, Point to, int steps = 10, double secondsPerStep = 1.0 / 60);

// Types into a text field or text view as the simulated keyboard does: it becomes first responder (tapping
// it), then each character is one key ("\n" is the Return key). Answers whether every key was taken.
bool typeText(View* input, const std::string& text);
bool pressBackspace(View* input, int times = 1);
// A key of the desktop's keyboard pressed and let go as the toolkit delivers it: to the key window's focused
// widget, else to the window; false when there is no key window. A held key repeats with autoRepeat.
bool pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

// Whether the view draws as one colour all over, where it draws at all: nothing on it yet. Clear parts do not
// count, so a page the engine has only partly cleared is still blank.
bool drawsBlank(View* view);

// The view drawn at scale 2 into a PNG file; answers whether it was written.
bool writePng(View* view, const std::string& path, double scale = 2.0);

}  // namespace ui::testing
