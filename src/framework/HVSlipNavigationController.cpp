/*
 * Lets a drag to the right pull the top screen aside and go back. The pan recognizer reports to
 * paningGestureReceive, which calls beginDrag to lay a picture of the screen underneath behind
 * this view, moveViewWithX to follow the finger, and finishDrag to slide home or pop. isMoving_
 * and startTouch_ carry the drag from one report to the next. A screen that has switched dragging
 * off through setCanDragBack blocks this while it is on top.
 */
#include "framework/HVSlipNavigationController.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/ImageView.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace hv {

HVSlipNavigationController::HVSlipNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

// The background sits in the window, outside this controller's own view, so it is deleted here. If
// the window has already destroyed it, the QPointer is null and the delete does nothing.
HVSlipNavigationController::~HVSlipNavigationController() { delete backgroundView_.data(); }

void HVSlipNavigationController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  // Placed just outside the left edge, the shadow moves with the view and comes into sight as the
  // view slides right.
  auto* shadow = new ui::ImageView({-10, 0, 10, view()->height()});
  shadow->setImage(ui::Image::named("leftside_shadow_bg.png"));
  view()->addSubview(shadow);
  auto* pan = new ui::PanGestureRecognizer(view(), [this](ui::GestureRecognizer& g) { paningGestureReceive(g); });
  pan->setDelegate(this);
}

void HVSlipNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) {
  const auto sliding = sliding_.lock();
  // Only an animated push sets sliding_, so a push made without animation does not block the next
  // one.
  if (sliding && sliding.get() == topViewController() && sliding->appearance() == Appearance::Appearing) return;
  if (animated) sliding_ = controller;
  ui::NavigationController::pushViewController(std::move(controller), animated);
}

bool HVSlipNavigationController::canDragBack() const {
  const ui::ViewController* top = topViewController();
  // An entry whose screen is gone locks to null, so it does not match a live top screen.
  return std::none_of(dragBackOff_.begin(), dragBackOff_.end(),
                      [top](const auto& screen) { return screen.lock().get() == top; });
}

// A screen is taken off the stack before it hears it is going, so it cannot be left to turn dragging on again.
void HVSlipNavigationController::setCanDragBack(const ui::ViewController& screen, bool can) {
  // Any earlier entry for the screen goes first: switching off twice leaves one entry, and
  // switching on is just this removal. Entries of destroyed screens are dropped on the way.
  std::erase_if(dragBackOff_, [&screen](const auto& off) { return off.expired() || off.lock().get() == &screen; });
  if (!can) dragBackOff_.push_back(screen.shared_from_this());
}

// Taken when a drag starts rather than at each push: a push then costs no render of the screen it covers before
// its own first frame, and no screen-sized picture is kept for each screen on the stack.
QImage HVSlipNavigationController::pictureUnderTop() {
  const auto& stack = viewControllers();
  ui::View* under = stack.size() > 1 ? stack[stack.size() - 2]->viewIfLoaded() : nullptr;
  if (!isViewLoaded() || !under) return {};
  const double scale = ui::Screen::main().scale();
  if (isNavigationBarHidden()) return under->renderImage(scale);
  // The picture is sized in pixels: a view 400 points wide at scale 2 needs 800. Setting the
  // device pixel ratio lets the drawing below work in points.
  QImage picture(QSize(static_cast<int>(view()->width() * scale), static_cast<int>(view()->height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::transparent);
  // Across, it is where its slide left it; down, where the bar leaves it.
  under->render(&picture, QPoint(0, static_cast<int>(under->y())), QRegion(), QWidget::DrawChildren);
  // Drawn after the screen so that the bar covers it.
  navigationBar()->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  return picture;
}

void HVSlipNavigationController::moveViewWithX(double x) {
  const double width = ui::Screen::main().bounds().width();
  // A drag to the left of its start leaves the view at 0.
  x = std::clamp(x, 0.0, width);
  view()->setX(x);
  // The mask thins as the view moves away: 0.4 at x 0, 0.2 at x 160. The picture meanwhile slides
  // from -120 to 0, so halfway across it stands at -60.
  if (blackMask_) blackMask_->setAlpha(0.4 - x / 800);
  if (lastScreenShotView_) lastScreenShotView_->setX(x * 120 / width - 120);
}

bool HVSlipNavigationController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) {
  return viewControllers().size() > 1 && canDragBack();
}

void HVSlipNavigationController::beginDrag(ui::Point location) {
  isMoving_ = true;
  startTouch_ = location;
  ui::View* root = view();
  // The background and mask are made on the first drag and reused; only the picture is replaced
  // each time.
  if (!backgroundView_) {
    backgroundView_ = new ui::View({0, 0, root->width(), root->height()});
    if (ui::View* window = root->superview()) window->insertSubviewBelow(backgroundView_, root);
    blackMask_ = new ui::View({0, 0, root->width(), root->height()});
    blackMask_->setBackgroundColor(ui::Color::black());
    backgroundView_->addSubview(blackMask_);
  }
  backgroundView_->setHidden(false);
  delete lastScreenShotView_.data();
  lastScreenShotView_ = new ui::ImageView({0, 0, root->width(), root->height()});
  if (const QImage picture = pictureUnderTop(); !picture.isNull()) {
    lastScreenShotView_->setImage(ui::Image(picture, ui::Screen::main().scale()));
  }
  backgroundView_->insertSubviewBelow(lastScreenShotView_, blackMask_);
}

void HVSlipNavigationController::finishDrag(double x, bool pop) {
  // The animation can end after this controller is gone, so the weak pointer is checked before any
  // member is touched.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  ui::Animation::animateWithDuration(
      kSnapDuration, [this, x] { moveViewWithX(x); },
      [this, weak, pop](bool) {
        if (!weak.lock()) return;
        if (pop) {
          // The view has already slid off the screen, so the pop needs no animation. Popping
          // before x returns to 0 keeps the old screen from flashing back.
          popViewControllerAnimated(false);
          view()->setX(0);
        }
        isMoving_ = false;
        backgroundView_->setHidden(true);
      });
}

void HVSlipNavigationController::paningGestureReceive(ui::GestureRecognizer& recognizer) {
  if (viewControllers().size() <= 1 || !canDragBack()) return;
  const ui::Point location = recognizer.locationInView(nullptr);
  using State = ui::GestureRecognizer::State;
  switch (recognizer.state()) {
    case State::Began:
      beginDrag(location);
      break;
    case State::Ended: {
      // Only the distance counts: from 30, a release at 90 is 60 points and pops, while one at 80
      // is exactly 50 and slides back.
      const bool pop = location.x - startTouch_.x > kPopDistance;
      finishDrag(pop ? ui::Screen::main().bounds().width() : 0, pop);
      return;
    }
    case State::Cancelled:
      finishDrag(0, false);
      return;
    default:
      break;
  }
  // Began also reaches this line, with a distance of 0, which puts the view, mask and picture at
  // their starting places.
  if (isMoving_) moveViewWithX(location.x - startTouch_.x);
}

}  // namespace hv
