/*
 * Loads a screen's view on demand, keeps the tree of child controllers and stacks modal screens
 * over the window. Appearance runs in two steps: beginAppearanceTransition sends the will calls
 * and endAppearanceTransition the did calls, with appearance_ holding where a controller stands
 * between them. Presenting and dismissing set or clear presented_ and presenting_, begin both
 * controllers' transitions, then end both in one finish step, run at once or after the slide. A
 * controller that dismisses another or leaves its parent must be held by a shared_ptr, because
 * those paths call shared_from_this.
 */
#include "platform/ViewController.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "platform/TouchDispatcher.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Others may still hold the children or the presented screen, so their raw back pointers are
  // cleared before they can dangle.
  for (const auto& child : children_) {
    child->parent_ = nullptr;
  }
  if (presented_) {
    presented_->presenting_ = nullptr;
  }
  if (view_) {
    // The view may be handling the touch that closed this screen: let it finish first.
    view_->removeFromSuperview();
    view_->setHidden(true);
    view_->deleteLater();
  }
}

// view_ is set before viewDidLoad runs, so an override there can call view() freely. A loadView
// override must call setView before it calls view(), or the two recurse without end.
View* ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) {
      setView(new View(Screen::main().bounds()));
    }
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(View* view) {
  if (view_ && view_ != view) {
    view_->deleteLater();
  }
  view_ = view;
}

void ViewController::loadView() {
  auto* view = new View(Screen::main().bounds());
  view->setBackgroundColor(Color::white());
  setView(view);
}

// The search starts at the parent, so a navigation controller asking for its own gets an enclosing
// one or null; the nearest wins.
NavigationController* ViewController::navigationController() const {
  for (ViewController* c = parent_; c != nullptr; c = c->parent_) {
    if (auto* nav = dynamic_cast<NavigationController*>(c)) {
      return nav;
    }
  }
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* c = parent_; c != nullptr; c = c->parent_) {
    if (auto* tabs = dynamic_cast<TabBarController*>(c)) {
      return tabs;
    }
  }
  return nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  if (!child || child->parent_ == this) {
    return;
  }
  // A child has one parent at a time. The by-value shared_ptr keeps it alive while the old parent
  // lets go.
  child->removeFromParentViewController();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
  if (parent_ == nullptr) {
    return;
  }
  ViewController* parent = std::exchange(parent_, nullptr);
  auto keepAlive = shared_from_this();  // the parent held the last reference, perhaps
  std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
}

std::vector<ViewController*> ViewController::childrenInView() const {
  std::vector<ViewController*> shown;
  for (const auto& child : children_) {
    // Reads view_ directly, so asking never loads a child's view.
    if (view_ && child->view_ && child->view_->isDescendantOf(view_)) {
      shown.push_back(child.get());
    }
  }
  return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  const bool already = appearing ? appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing
                                 : appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing;
  if (already) {
    return;
  }
  // Set before the callbacks, so a repeated call from inside one returns early. A transition may
  // turn round midway: begin(true), begin(false), end gives viewWillAppear, viewWillDisappear,
  // viewDidDisappear, and no viewDidAppear.
  appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
  appearanceAnimated_ = animated;
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  for (ViewController* child : childrenInView()) {
    child->beginAppearanceTransition(appearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  if (!view_ && appearance_ != Appearance::Appeared && appearance_ != Appearance::Disappeared) {
    // The view was deleted during the transition (its window went): nothing of the screen is left to tell.
    appearance_ = Appearance::Disappeared;
    return;
  }
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  const auto children = children_;  // a call may change the children
  // Goes to all children, not just those in view, so one whose view was taken out midway still
  // finishes; a settled child returns without a call.
  for (const auto& child : children) {
    child->endAppearanceTransition();
  }
}

// ---- modal presentation

ViewController* ViewController::modalRoot() {
  ViewController* root = this;
  while (root->parent_ != nullptr) {
    root = root->parent_;
  }
  return root;
}

ViewController* ViewController::presentingViewController() const {
  return const_cast<ViewController*>(this)->modalRoot()->presenting_;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  ViewController* covered = modalRoot();
  // If A already shows B, a call on A to present C makes B the presenter, so the modal screens
  // form a chain.
  while (covered->presented_) {
    covered = covered->presented_->modalRoot();  // the screen on top presents
  }
  // A refused call returns without running the completion.
  if (!controller || controller->presenting_ != nullptr || controller.get() == covered) {
    return;
  }
  covered->presented_ = controller;
  controller->presenting_ = covered;
  View* host = covered->view()->rootView();
  View* shown = controller->view();
  const Rect full = host->bounds();
  // An animated screen starts one host height down: with a host 480 high it slides from y = 480 to
  // y = 0.
  shown->setFrame(animated ? full.offsetBy(0, full.height()) : full);
  host->addSubview(shown);
  covered->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  // The covered screen may be dropped while the animation runs.
  auto finish = [weakCovered = covered->weak_from_this(), controller, completion = std::move(completion)](bool) {
    if (const auto still = weakCovered.lock()) {
      still->endAppearanceTransition();
      // A dismissal during the slide has already cleared presented_, and hiding the covered screen
      // then would blank the one coming back.
      if (still->presented_ == controller) controller->hideCovered(*still);
    }
    controller->endAppearanceTransition();
    if (completion) {
      completion();
    }
  };
  if (!animated) {
    finish(true);
    return;
  }
  Animation::animateWithDuration(kModalTransitionDuration, [shown, full] { shown->setFrame(full); },
                                 TouchDispatcher::shared().holdNewTouchesUntil(*shown, std::move(finish)));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  if (presented_) {
    dismissPresented(animated, std::move(completion));
  } else if (ViewController* presenter = presentingViewController()) {
    presenter->dismissPresented(animated, std::move(completion));
  }
}

// A screen wholly covered is hidden as on the phone, so nothing drawn apart from the window's own painting,
// such as a web page, shows through the modal screen; it is shown again as the modal screen starts to leave.
void ViewController::hideCovered(ViewController& covered) {
  View* below = covered.viewIfLoaded();
  // A view that was already hidden is not recorded, so showCovered won't reveal what something
  // else hid.
  if (!below || !below->superview() || below->isHidden()) return;
  below->setHidden(true);
  hiddenBelow_ = below;
}

void ViewController::showCovered() {
  if (hiddenBelow_) hiddenBelow_->setHidden(false);
  hiddenBelow_ = nullptr;
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  // Cleared first, so a second dismissal finds nothing to close.
  std::shared_ptr<ViewController> closing = std::exchange(presented_, nullptr);
  if (!closing) {
    return;
  }
  // With A showing B showing C, closing B from A first closes C at once. B therefore gets
  // viewWillAppear and viewDidAppear from C's leaving, and only then its own viewWillDisappear.
  if (closing->presented_) {
    closing->dismissPresented(false, {});  // whatever it shows on top goes with it
  }
  closing->presenting_ = nullptr;
  // Must come before the slide, so the screen underneath is visible as this one moves off.
  closing->showCovered();
  closing->beginAppearanceTransition(false, animated);
  beginAppearanceTransition(true, animated);
  // Holding both controllers keeps them alive until the slide ends, though presented_ no longer
  // owns the closing one.
  auto finish = [self = shared_from_this(), closing, completion = std::move(completion)](bool) {
    if (View* v = closing->viewIfLoaded()) {
      v->removeFromSuperview();
    }
    closing->endAppearanceTransition();
    self->endAppearanceTransition();
    if (completion) {
      completion();
    }
  };
  View* shown = closing->view();
  if (!animated) {
    finish(true);
    return;
  }
  // Moves down by the superview's height, or by its own height when it has no superview.
  const Rect gone = shown->frame().offsetBy(0, shown->superview() ? shown->superview()->h() : shown->h());
  Animation::animateWithDuration(kModalTransitionDuration, [shown, gone] { shown->setFrame(gone); },
                                 TouchDispatcher::shared().holdNewTouchesUntil(*shown, std::move(finish)));
}

}  // namespace ui
