#pragma once
#include <memory>
#include <vector>

#include "platform/ViewController.h"

namespace ui {

class Button;
class Label;

// A stack of screens: pushing slides the new one in from the right, popping slides the top one out. The
// operations are virtual so an app's own navigation controller can add to them. A simple bar with the top
// screen's title and a back button sits at the top unless hidden.
class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;
  static constexpr double kBarHeight = 44;

  explicit NavigationController(std::shared_ptr<ViewController> root);

  virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToViewController(ViewController* controller, bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  ViewController* topViewController() const;
  ViewController* visibleViewController() const;

  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  View* navigationBar();

  void loadView() override;

 private:
  // Shows `to` in place of `from` (either may be null), sliding forwards or backwards; `released` are kept alive
  // until the slide is over.
  void transition(std::shared_ptr<ViewController> from, ViewController* to, bool forward, bool animated,
                  std::vector<std::shared_ptr<ViewController>> released);
  Rect contentFrame() const;
  void updateBar();
  bool isShown() const;

  bool barHidden_ = false;
  View* bar_ = nullptr;
  Label* barTitle_ = nullptr;
  Button* backButton_ = nullptr;
};

}  // namespace ui
