/*
 * Keeps a list of child controllers and puts the view of the selected one beneath a row of
 * buttons. A button tap or a call to setSelectedIndex() changes the index, and showSelected() then
 * swaps the views and passes on the appearance calls. Until the view is loaded only the index and
 * the children change; loadView() builds the bar and shows the selection later.
 */
#include "platform/TabBarController.h"

#include "platform/Button.h"
#include "platform/Screen.h"

namespace ui {

void TabBarController::loadView() {
  auto* view = new View(Screen::main().bounds());
  view->setBackgroundColor(Color::white());
  tabBar_ = new View(Rect{0, view->h() - kTabBarHeight, view->w(), kTabBarHeight});
  tabBar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
  tabBar_->setBackgroundColor(Color::fromWhite(0.97));
  view->addSubview(tabBar_);
  // Set before showSelected(), which reaches the container through view() and bodyFrame().
  setView(view);
  rebuildTabBar();
  showSelected(nullptr);
}

View* TabBarController::tabBar() {
  // Called for its effect: loading the view is what creates tabBar_.
  view();
  return tabBar_;
}

Rect TabBarController::bodyFrame() const {
  const Rect all = viewIfLoaded()->bounds();
  return tabBar_->isHidden() ? all : Rect{0, 0, all.width(), all.height() - kTabBarHeight};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  ViewController* previous = selectedViewController();
  // A copy is walked, because viewControllers() refers to the child list that the removals change.
  for (const auto& old : std::vector<std::shared_ptr<ViewController>>(viewControllers())) {
    old->removeFromParentViewController();
  }
  for (auto& c : controllers) {
    addChildViewController(std::move(c));
  }
  // Keeps the index within the new list: index 4 with three controllers becomes 2, and an empty
  // list gives 0.
  selected_ = viewControllers().empty() ? 0 : std::min(selected_, static_cast<int>(viewControllers().size()) - 1);
  if (isViewLoaded()) {
    rebuildTabBar();
    showSelected(previous);
  }
}

ViewController* TabBarController::selectedViewController() const {
  const auto& all = viewControllers();
  return selected_ >= 0 && selected_ < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(selected_)].get()
                                                                    : nullptr;
}

void TabBarController::setSelectedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(viewControllers().size()) || index == selected_) {
    return;
  }
  ViewController* previous = selectedViewController();
  selected_ = index;
  if (isViewLoaded()) {
    showSelected(previous);
  }
}

void TabBarController::showSelected(ViewController* previous) {
  ViewController* next = selectedViewController();
  const auto items = tabBar_->subviews();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The cast and the index both need the bar's subviews to be just the buttons from
    // rebuildTabBar(), in controller order.
    static_cast<Button*>(items[i])->setSelected(static_cast<int>(i) == selected_);
  }
  if (next == previous) {
    return;
  }
  // Children hear of appearing only while this controller is itself on screen or on its way there.
  // Both begin calls come before the old view is removed, and both end calls after it.
  const bool shown = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
  if (next != nullptr) {
    View* body = next->view();
    body->setFrame(bodyFrame());
    view()->insertSubview(body, 0);  // under the bars, the system one or an app's own
  }
  if (shown && previous != nullptr) {
    previous->beginAppearanceTransition(false, false);
  }
  if (shown && next != nullptr) {
    next->beginAppearanceTransition(true, false);
  }
  if (previous != nullptr && previous->viewIfLoaded() != nullptr) {
    previous->viewIfLoaded()->removeFromSuperview();
  }
  if (shown && previous != nullptr) {
    previous->endAppearanceTransition();
  }
  if (shown && next != nullptr) {
    next->endAppearanceTransition();
  }
}

void TabBarController::rebuildTabBar() {
  for (View* old : tabBar_->subviews()) {
    old->removeFromSuperview();
    old->deleteLater();
  }
  const auto count = static_cast<int>(viewControllers().size());
  const double width = count > 0 ? tabBar_->w() / count : 0;
  for (int i = 0; i < count; ++i) {
    auto* item = new Button(Rect{i * width, 0, width, kTabBarHeight});
    item->setTitle(viewControllers()[static_cast<std::size_t>(i)]->title());
    item->setTitleColor(Color::darkGray());
    item->setTitleColor(Color::fromRGB255(0, 122, 255), StateSelected);
    item->setSelected(i == selected_);
    // The index is captured by value, so a button stands for a position and not for a controller;
    // a changed list needs the bar rebuilt.
    item->addTarget(tabBar_, [this, i](Control&) { setSelectedIndex(i); }, TouchUpInside);
    tabBar_->addSubview(item);
  }
}

}  // namespace ui
