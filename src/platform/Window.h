#pragma once
#include <memory>
#include <vector>

#include "platform/View.h"
#include "platform/ViewController.h"

namespace ui {

// A top-level surface the size of the screen (or smaller, like a banner over the status bar), stacked by level.
// One window is key: it receives keyboard input.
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
  // Where an alert, sheet, toast or loading cover goes: the front-most shown window that covers the screen (a
  // banner strip is key for a moment, too small to hold one), else the key window.
  static Window* panelWindow();
  // Shown windows, lowest level first; within a level, in the order they were shown.
  static std::vector<Window*> windows();

  // The phone's back button: the front-most open front layer closes; else the screen's back button that a tap
  // would reach is pressed; else a modal screen closes. False when there was nothing to do.
  bool goBack();
  // A back key on its way to a widget that an open front layer covers closes the layer instead: true when it did.
  bool closeFrontLayerOver(const QWidget& widget);
  // Page Up and Page Down: the list under the point (in the window's coordinates) moves by a screen.
  bool scrollPage(Point at, int pages);

  ViewController* rootViewController() const { return root_.get(); }
  // The root's view fills the window; a shown window tells the old and new roots they disappear and appear.
  void setRootViewController(std::shared_ptr<ViewController> root);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  // The back keys reach the window when no widget took them; a held key's repeats go nowhere.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void stack();
  // The first window shown goes where the window manager puts it; a later one lies over it where its frame says, as
  // on the phone's one screen.
  void placeOverShownWindows();
  View* frontLayer();
  // Nothing on a desktop without a compositor blends one window with another: a window whose background lets
  // light through draws the windows under it first, or it would show black and the trails of what moved on it.
  bool letsLightThrough() const;
  void drawWindowsUnder(QPainter& painter, const QRegion& region);
  // Open alerts and sheets go on in the window that takes them next, or they would vanish unanswered.
  void handOverPanels();

  double level_ = kLevelNormal;
  std::shared_ptr<ViewController> root_;
  long shownOrder_ = 0;
};

}  // namespace ui
