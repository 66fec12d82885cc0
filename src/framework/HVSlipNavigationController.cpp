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

HVSlipNavigationController::~HVSlipNavigationController() { delete backgroundView_.data(); }

void HVSlipNavigationController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  auto* shadow = new ui::ImageView({-10, 0, 10, view()->height()});
  shadow->setImage(ui::Image::named("leftside_shadow_bg.png"));
  view()->addSubview(shadow);
  auto* pan = new ui::PanGestureRecognizer(view(), [this](ui::GestureRecognizer& g) { paningGestureReceive(g); });
  pan->setDelegate(this);
}

QImage HVSlipNavigationController::capture() {
  return isViewLoaded() ? view()->renderImage(ui::Screen::main().scale()) : QImage();
}

// The leaving screen is pictured here and only here: a picture taken when the root first appears would be
// replaced before any drag could show it, and would cost a full render before the first frame.
void HVSlipNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) {
  const auto sliding = sliding_.lock();
  if (sliding && sliding.get() == topViewController() && sliding->appearance() == Appearance::Appearing) return;
  if (animated) sliding_ = controller;
  if (const ui::ViewController* leaving = topViewController()) {
    const QImage picture = capture();
    if (!picture.isNull()) {
      screenShots_[leaving] = picture;
    } else {
      screenShots_.erase(leaving);
    }
  }
  ui::NavigationController::pushViewController(std::move(controller), animated);
}

void HVSlipNavigationController::dropPicturesAbove(std::size_t depth) {
  const auto& stack = viewControllers();
  std::erase_if(screenShots_, [&](const auto& entry) {
    const auto kept = std::find_if(stack.begin(), stack.begin() + std::min(depth, stack.size()),
                                   [&](const auto& c) { return c.get() == entry.first; });
    return kept == stack.begin() + std::min(depth, stack.size());
  });
}

std::shared_ptr<ui::ViewController> HVSlipNavigationController::popViewControllerAnimated(bool animated) {
  auto popped = ui::NavigationController::popViewControllerAnimated(animated);
  // The new top screen keeps no picture: nothing lies above it.
  if (topViewController()) screenShots_.erase(topViewController());
  dropPicturesAbove(viewControllers().size());
  return popped;
}

std::vector<std::shared_ptr<ui::ViewController>> HVSlipNavigationController::popToViewController(
    ui::ViewController* controller, bool animated) {
  auto popped = ui::NavigationController::popToViewController(controller, animated);
  if (topViewController()) screenShots_.erase(topViewController());
  dropPicturesAbove(viewControllers().size());
  return popped;
}

std::vector<std::shared_ptr<ui::ViewController>> HVSlipNavigationController::popToRootViewControllerAnimated(
    bool animated) {
  auto popped = ui::NavigationController::popToRootViewControllerAnimated(animated);
  screenShots_.clear();
  return popped;
}

void HVSlipNavigationController::moveViewWithX(double x) {
  const double width = ui::Screen::main().bounds().width();
  x = std::clamp(x, 0.0, width);
  view()->setX(x);
  if (blackMask_) blackMask_->setAlpha(0.4 - x / 800);
  if (lastScreenShotView_) lastScreenShotView_->setX(x * 120 / width - 120);
}

bool HVSlipNavigationController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) {
  return viewControllers().size() > 1 && canDragBack_;
}

void HVSlipNavigationController::beginDrag(ui::Point location) {
  isMoving_ = true;
  startTouch_ = location;
  ui::View* root = view();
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
  const auto& stack = viewControllers();
  if (stack.size() > 1) {
    const auto picture = screenShots_.find(stack[stack.size() - 2].get());
    if (picture != screenShots_.end())
      lastScreenShotView_->setImage(ui::Image(picture->second, ui::Screen::main().scale()));
  }
  backgroundView_->insertSubviewBelow(lastScreenShotView_, blackMask_);
}

void HVSlipNavigationController::finishDrag(double x, bool pop) {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  ui::Animation::animateWithDuration(
      kSnapDuration, [this, x] { moveViewWithX(x); },
      [this, weak, pop](bool) {
        if (!weak.lock()) return;
        if (pop) {
          popViewControllerAnimated(false);
          view()->setX(0);
        }
        isMoving_ = false;
        backgroundView_->setHidden(true);
      });
}

void HVSlipNavigationController::paningGestureReceive(ui::GestureRecognizer& recognizer) {
  if (viewControllers().size() <= 1 || !canDragBack_) return;
  const ui::Point location = recognizer.locationInView(nullptr);
  using State = ui::GestureRecognizer::State;
  switch (recognizer.state()) {
    case State::Began:
      beginDrag(location);
      break;
    case State::Ended: {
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
  if (isMoving_) moveViewWithX(location.x - startTouch_.x);
}

}  // namespace hv
