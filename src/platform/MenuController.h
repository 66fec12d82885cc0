#pragma once
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/View.h"

namespace ui {

struct MenuItem {
  std::string title;
  std::function<void()> action;
};

// The shared edit menu: a dark strip of the current items shown over a target rectangle of a view. A tap on
// an item hides the menu and runs the item's action.
class MenuController {
 public:
  static MenuController& shared();

  void setMenuItems(std::vector<MenuItem> items);
  const std::vector<MenuItem>& menuItems() const { return items_; }
  // rect is in view's coordinates; the menu shows in the view's root, above the rectangle.
  void setTargetRect(const Rect& rect, View* view);
  void setMenuVisible(bool visible, bool animated);
  bool isMenuVisible() const { return menu_ && !menu_->isHidden(); }
  View* menuView() const { return menu_; }

 private:
  void build();

  std::vector<MenuItem> items_;
  Rect target_;
  QPointer<View> targetView_;
  QPointer<View> menu_;
};

}  // namespace ui
