#pragma once
#include <QImage>
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"

namespace ui {
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

namespace hv {

// The app's one navigation stack. Besides pushing and popping, dragging the top screen to the right goes back:
// a picture of the screen underneath, taken as the drag starts, shows beneath it, darkened and
// shifted left, and a drag ending more than 50 points right of where it began pops.
class HVSlipNavigationController : public ui::NavigationController, public ui::GestureRecognizerDelegate {
 public:
  static constexpr double kPopDistance = 50;
  static constexpr double kSnapDuration = 0.3;

  explicit HVSlipNavigationController(std::shared_ptr<ui::ViewController> root);
  ~HVSlipNavigationController() override;

  void viewDidLoad() override;
  void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override;

  // Each screen on the stack has its own switch: dragging is off only while a screen that turned its own off is on
  // top, so it is on again however that screen leaves and off again if it comes back. A screen under the top one
  // (a page whose input changes under the composer it opened) turns only its own.
  bool canDragBack() const;
  void setCanDragBack(const ui::ViewController& screen, bool can);
  bool isMoving() const { return isMoving_; }
  ui::View* backgroundView() const { return backgroundView_.data(); }
  ui::View* blackMask() const { return blackMask_; }
  ui::ImageView* lastScreenShotView() const { return lastScreenShotView_.data(); }
  // The screen under the top one as it looks now, with the bar when the bar shows; null on the root.
  QImage pictureUnderTop();
  void moveViewWithX(double x);
  bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

 private:
  void paningGestureReceive(ui::GestureRecognizer& recognizer);
  void beginDrag(ui::Point location);
  void finishDrag(double x, bool pop);

  // The screen last pushed: while it slides in, another push is ignored (a double tap opens one screen).
  std::weak_ptr<ui::ViewController> sliding_;
  std::vector<std::weak_ptr<const ui::ViewController>> dragBackOff_;
  bool isMoving_ = false;
  ui::Point startTouch_;
  QPointer<ui::View> backgroundView_;  // lives in the window, under this controller's view
  ui::View* blackMask_ = nullptr;
  QPointer<ui::ImageView> lastScreenShotView_;
};

}  // namespace hv
