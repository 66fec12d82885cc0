#pragma once
#include "platform/TabBarController.h"

namespace hv {

// Base of the app's root tab controller: the platform's own tab bar stays hidden (the app draws its bottom bar)
// and the status bar shows in the skin's style.
class HVBaseTabBarController : public ui::TabBarController {
 public:
  void viewDidLoad() override;
};

}  // namespace hv
