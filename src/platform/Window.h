#pragma once
#include <memory>
#include <vector>

#include "platform/View.h"
#include "platform/ViewController.h"

namespace ui {

// A top-level surface the size of the screen (or smaller, like a banner over the status bar), stacked by level.
// One window is key: it receives keyboard input and is where toasts and overlays go.
class Window : public View {
  Q_OBJECT

 public:
  static constexpr double kLevelNormal = 0;
  static constexpr double kLevelStatusBar = 1000;
  static constexpr double kLevelAlert = 2000;

  explicit Window(const Rect& frame);
  Window();
  ~Window() override;

  double windowLevel() const { return level_; }
  void setWindowLevel(double level);

  // Shows the window over those of its level and makes it key.
  void makeKeyAndVisible();
  void makeKeyWindow();
  // The key role passes to the highest shown window left.
  void resignKeyWindow();
  bool isKeyWindow() const { return keyWindow() == this; }
  static Window* keyWindow();
  // Shown windows, lowest level first; within a level, in the order they were shown.
  static std::vector<Window*> windows();

  // The phone's back button, for the window's keys: the front-most open sheet, menu or alert closes; else the
  // screen's back button that a tap would reach is pressed; else a modal screen closes. False when there was
  // nothing to do.
  bool goBack();
  // Page Up and Page Down: the list under the point (in the window's coordinates) moves by a screen.
  bool scrollPage(Point at, int pages);

  ViewController* rootViewController() const { return root_.get(); }
  // The root's view fills the window; a shown window tells the old and new roots they disappear and appear.
  void setRootViewController(std::shared_ptr<ViewController> root);

 private:
  void stack();

  double level_ = kLevelNormal;
  std::shared_ptr<ViewController> root_;
  long shownOrder_ = 0;
};

}  // namespace ui
