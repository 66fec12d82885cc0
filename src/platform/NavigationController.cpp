/*
 * Keeps the stack of screens as child view controllers, the last one being the top. Push, pop and
 * replace first change that list, then hand the old and the new top to transition(), which places
 * the views, pairs the appearance calls and takes the outgoing view away at the end. Until the
 * view is loaded only the list and the bar flag change, and loadView() later puts the current top
 * in place. Screens that leave the stack are held by shared pointers until the transition
 * finishes, as the list no longer keeps them.
 */
#include "platform/NavigationController.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"

namespace ui {

namespace {
constexpr double kBackButtonWidth = 60;
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  if (root) {
    addChildViewController(std::move(root));
  }
}

void NavigationController::loadView() {
  auto* view = new View(Screen::main().bounds());
  view->setClipsToBounds(true);
  bar_ = new View(Rect{0, 0, view->w(), kBarHeight});
  bar_->setAutoresizingMask(FlexibleWidth);
  bar_->setBackgroundColor(Color::fromWhite(0.97));
  barTitle_ = new Label(Rect{kBackButtonWidth, 0, view->w() - 2 * kBackButtonWidth, kBarHeight});
  barTitle_->setTextAlignment(TextAlignment::Center);
  barTitle_->setAutoresizingMask(FlexibleWidth);
  backButton_ = new Button(Rect{0, 0, kBackButtonWidth, kBarHeight});
  backButton_->setTitle("返回");
  backButton_->setTitleColor(Color::fromRGB255(0, 122, 255));
  // Calls the virtual pop, so a subclass that overrides it sees taps on the back button too.
  backButton_->addTarget(
      view, [this](Control&) { popViewControllerAnimated(true); }, TouchUpInside);
  bar_->addSubview(barTitle_);
  bar_->addSubview(backButton_);
  view->addSubview(bar_);
  bar_->setHidden(barHidden_);
  // Must come before contentFrame(), which reads the bounds of the loaded view.
  setView(view);
  if (ViewController* top = topViewController()) {
    View* body = top->view();
    body->setFrame(contentFrame());
    view->insertSubviewBelow(body, bar_);
  }
  updateBar();
}

View* NavigationController::navigationBar() {
  // Called to get the view loaded, since bar_ is null until loadView() has run.
  view();
  return bar_;
}

// Needs a loaded view. A view of 320 by 480 gives {0, 44, 320, 436} with the bar shown and its
// whole bounds with it hidden.
Rect NavigationController::contentFrame() const {
  const Rect all = viewIfLoaded()->bounds();
  return barHidden_ ? all : Rect{0, kBarHeight, all.width(), all.height() - kBarHeight};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  // The flag is enough here: loadView() applies it to the bar and to the top screen's frame.
  if (!isViewLoaded()) {
    return;
  }
  bar_->setHidden(hidden);
  if (ViewController* top = topViewController()) {
    top->view()->setFrame(contentFrame());
  }
}

void NavigationController::updateBar() {
  if (bar_ == nullptr) {
    return;
  }
  ViewController* top = topViewController();
  barTitle_->setText(top != nullptr ? top->title() : std::string());
  backButton_->setHidden(viewControllers().size() < 2);
}

ViewController* NavigationController::topViewController() const {
  return viewControllers().empty() ? nullptr : viewControllers().back().get();
}

// Follows the chain of presented controllers to its end, starting from the one this controller
// presents, or else from the top screen. Null when the stack is empty and nothing is presented.
ViewController* NavigationController::visibleViewController() const {
  ViewController* top = presentedViewController() != nullptr ? presentedViewController() : topViewController();
  while (top != nullptr && top->presentedViewController() != nullptr) {
    top = top->presentedViewController();
  }
  return top;
}

bool NavigationController::isShown() const {
  return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  if (!controller ||
      std::any_of(viewControllers().begin(), viewControllers().end(), [&](const auto& c) { return c == controller; })) {
    return;  // a screen can be in the stack once
  }
  std::shared_ptr<ViewController> from = viewControllers().empty() ? nullptr : viewControllers().back();
  // Taken now because the move below empties `controller`.
  ViewController* to = controller.get();
  addChildViewController(std::move(controller));
  transition(from, to, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  if (viewControllers().size() < 2) {
    return nullptr;
  }
  // The target is the screen right below the top, so the result holds just the old top. The size
  // check above keeps the root from being popped.
  auto popped = popToViewController(viewControllers()[viewControllers().size() - 2].get(), animated);
  return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(ViewController* controller,
                                                                                       bool animated) {
  const auto& stack = viewControllers();
  const auto target = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
  // A controller that is not in the stack, or is already on top, pops nothing.
  if (target == stack.end() || target + 1 == stack.end()) {
    return {};
  }
  // Copied before the removals, which change the list that `stack` and `target` refer to. With A,
  // B, C, D and a pop to B this holds C and D, and D is the one that slides out.
  std::vector<std::shared_ptr<ViewController>> popped(target + 1, stack.end());
  const auto from = popped.back();
  for (const auto& c : popped) {
    c->removeFromParentViewController();
  }
  transition(from, controller, false, animated, popped);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  return viewControllers().empty() ? std::vector<std::shared_ptr<ViewController>>{}
                                   : popToViewController(viewControllers().front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  std::shared_ptr<ViewController> from = viewControllers().empty() ? nullptr : viewControllers().back();
  std::vector<std::shared_ptr<ViewController>> released;
  // Loops over a copy because each removal changes the list. Screens that stay are removed as well
  // and added again below, so the children end up in the order of `controllers`.
  for (const auto& old : std::vector<std::shared_ptr<ViewController>>(viewControllers())) {
    if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) {
      released.push_back(old);
    }
    old->removeFromParentViewController();
  }
  for (auto& c : controllers) {
    addChildViewController(c);
  }
  ViewController* to = topViewController();
  if (to != from.get()) {
    transition(from, to, true, animated, std::move(released));
  }
}

void NavigationController::transition(std::shared_ptr<ViewController> from, ViewController* to, bool forward,
                                      bool animated, std::vector<std::shared_ptr<ViewController>> released) {
  // Done before the slide, so title and back button already show the new stack while the screens
  // move.
  updateBar();
  if (!isViewLoaded()) {
    return;  // the top screen's view is put in place when this view is made
  }
  View* container = view();
  const Rect frame = contentFrame();
  const double width = frame.width();
  View* toView = to != nullptr ? to->view() : nullptr;
  View* fromView = from ? from->viewIfLoaded() : nullptr;
  // A slide needs a visible container and a view on both sides; otherwise the change happens at
  // once.
  animated = animated && isShown() && fromView != nullptr && toView != nullptr;
  if (toView != nullptr) {
    // With a width of 300, a pushed screen starts at x 300 while the old one moves to -100; a pop
    // starts the lower screen at -100 and sends the old one to 300.
    toView->setFrame(animated ? frame.offsetBy(forward ? width : -width / 3, 0) : frame);
    // A pushed screen covers the old one, while a popped one uncovers the screen beneath it. The
    // bar stays above both.
    if (forward || fromView == nullptr) {
      container->insertSubviewBelow(toView, bar_);
    } else {
      container->insertSubviewBelow(toView, fromView);
    }
  }
  // Read once and kept for `finish`, so each begin call gets its end call even if this controller
  // appears or disappears during the slide.
  const bool shown = isShown();
  if (shown) {
    if (from) {
      from->beginAppearanceTransition(false, animated);
    }
    if (to != nullptr) {
      to->beginAppearanceTransition(true, animated);
    }
  }
  // Holds the incoming screen too: it may be popped before its slide ends.
  auto finish = [self = weak_from_this(), from, toHeld = to != nullptr ? to->shared_from_this() : nullptr, to, shown,
                 released = std::move(released)](bool) {
    // A screen that came back on top while it slid away (a pop during its push) stays.
    const auto nav = self.lock();
    // The lock fails if this controller is gone by then, and the outgoing view is then simply
    // removed. The cast holds because `self` was taken from this very object.
    const bool onTop = nav && static_cast<NavigationController&>(*nav).topViewController() == from.get();
    if (from && from.get() != to && !onTop) {
      if (View* v = from->viewIfLoaded()) {
        v->removeFromSuperview();
      }
    }
    if (shown) {
      if (from) {
        from->endAppearanceTransition();
      }
      if (to != nullptr) {
        to->endAppearanceTransition();
      }
    }
  };
  // Here `finish` runs before the call returns, so the appearance calls are already complete for
  // the caller.
  if (!animated) {
    TouchDispatcher::shared().releaseNewTouches(*container);  // a slide still under way has ended here
    finish(true);
    return;
  }
  Animation::animateWithDuration(
      kTransitionDuration,
      [&] {
        toView->setFrame(frame);
        fromView->setFrame(frame.offsetBy(forward ? -width / 3 : width, 0));
      },
      TouchDispatcher::shared().holdNewTouchesUntil(*container, std::move(finish)));
}

}  // namespace ui
