#pragma once
#include "platform/ViewController.h"

namespace hv {

// Root of the app's screen controllers: a full-screen view over the app's background picture.
class HVBaseViewController : public ui::ViewController {
 public:
  static constexpr double kBarHeight = 64;

  void loadView() override;
  void didReceiveMemoryWarning() override;
};

}  // namespace hv
