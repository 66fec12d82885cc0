/*
 * Builds the menu view afresh at each show from the stored items and target rectangle, so both are
 * set before setMenuVisible(true). Hiding destroys that view. The QPointers turn null by
 * themselves once their view is destroyed, which is what the checks here rely on.
 */
#include "platform/MenuController.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/TextLayout.h"

namespace ui {

namespace {

constexpr double kHeight = 36;
constexpr double kMenuPadding = 12;

}  // namespace

MenuController& MenuController::shared() {
  static MenuController controller;
  return controller;
}

void MenuController::setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }

void MenuController::setTargetRect(const Rect& rect, View* view) {
  target_ = rect;
  targetView_ = view;
}

void MenuController::setMenuVisible(bool visible, bool) {
  if (menu_) {
    menu_->removeFromSuperview();
    delete menu_.data();
  }
  if (visible && targetView_ && !items_.empty()) build();
}

void MenuController::build() {
  View* root = targetView_->rootView();
  auto* menu = new View;
  menu->setBackgroundColor(Color::fromWhite(0.1, 0.92));
  menu->setCornerRadius(6);
  double x = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Font font = Font::systemFont(14);
    const double width = TextLayout::sizeOfLine(items_[i].title, font).width + 2 * kMenuPadding;
    auto* button = new Button(Rect(x, 0, width, kHeight));
    button->setTitle(items_[i].title);
    button->setTitleColor(Color::white());
    button->titleLabel()->setFont(font);
    button->addAction(
        [this, i](Control&) {
          // Copied before the menu is torn down, so the action runs from a local and may itself
          // set new items or show the menu again.
          auto action = items_[i].action;
          setMenuVisible(false, false);
          if (action) action();
        },
        TouchUpInside);
    menu->addSubview(button);
    x += width;
  }
  const Rect inRoot = targetView_->convertRect(target_, nullptr);
  // Centred on the target but kept inside the root: with a root 320 wide, a strip of 200 over midX
  // 300 moves from 200 to 120. A strip wider than the root starts at 0.
  const double left = std::clamp(inRoot.midX() - x / 2, 0.0, std::max(0.0, root->w() - x));
  // A target at y 100 puts the strip at 60; at y 30 it would start at -10, so it goes below the
  // target instead.
  const double top = inRoot.origin.y - kHeight - 4 >= 0 ? inRoot.origin.y - kHeight - 4 : inRoot.maxY() + 4;
  menu->setFrame(Rect(left, top, x, kHeight));
  root->addSubview(menu);
  menu_ = menu;
}

}  // namespace ui
