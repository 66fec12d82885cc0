#pragma once
#include <memory>
#include <vector>

#include "platform/ViewController.h"

namespace ui {

// Shows one of several screens at a time, chosen by index. Its own tab bar (one button per screen's title) can be
// hidden, in which case the screens take the whole view and an app adds a bar of its own on top.
class TabBarController : public ViewController {
 public:
  static constexpr double kTabBarHeight = 49;

  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  ViewController* selectedViewController() const;
  View* tabBar();

  void loadView() override;

 private:
  Rect bodyFrame() const;
  void rebuildTabBar();
  void showSelected(ViewController* previous);

  int selected_ = 0;
  View* tabBar_ = nullptr;
};

}  // namespace ui
