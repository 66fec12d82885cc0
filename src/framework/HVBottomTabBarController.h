#pragma once
#include <memory>
#include <vector>

#include "framework/HVBottomNavigation.h"
#include "framework/HVBaseTabBarController.h"

namespace ui {
class ImageView;
}

namespace hv {

// The root of the app's screens: one tab per navigation item of the site's configuration, under the app's own
// bottom bar, with the unread dot on the message tab. Builds its tabs from the configuration present when its
// view loads.
class HVTabBarPublishView;

class HVBottomTabBarController : public HVBaseTabBarController {
 public:
  HVBottomTabBarController();
  ~HVBottomTabBarController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  bool fastpost() const { return fastpost_; }
  const std::vector<HVBottomNavigationItem>& bottomNavModelList() const { return items_; }
  int messageNavPosition() const { return messagePosition_; }
  HVBottomNavigation* bottomNavigation() const { return bar_; }
  ui::ImageView* messageTagView() const { return messageTag_; }
  HVTabBarPublishView* publishView() const { return publishView_; }

 private:
  std::shared_ptr<ui::ViewController> tabControllerFor(const std::shared_ptr<HVModuleModel>& module);
  void observerMessage(int state, int value);
  void showUnreadDot(int count);
  void loadPublishMenu();

  bool fastpost_ = false;
  std::vector<HVBottomNavigationItem> items_;
  int messagePosition_ = -1;
  HVBottomNavigation* bar_ = nullptr;
  ui::ImageView* messageTag_ = nullptr;
  HVTabBarPublishView* publishView_ = nullptr;
};

}  // namespace hv
