#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/View.h"

namespace ui {

class NavigationController;
class TabBarController;

// Owns one screen's view, made on first use (loadView, then viewDidLoad), and hears when it appears and
// disappears. Containers own their children; back-references (parent, presenting controller) are weak.
class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  static constexpr double kModalTransitionDuration = 0.35;

  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  View* view();  // loads it when needed
  View* viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(View* view);  // owned

  // Builds the view; the default is a plain white view the size of the screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void didReceiveMemoryWarning() {}

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  Appearance appearance() const { return appearance_; }

  ViewController* parentViewController() const { return parent_; }
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(std::shared_ptr<ViewController> child);
  void removeFromParentViewController();

  // Modal screens cover the window from the bottom; a controller presents one at a time.
  void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  // Closes what this controller presents, or, when it presents nothing, the modal screen it is itself part of.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_.get(); }
  ViewController* presentingViewController() const;

  // The four appearance calls, sent to this controller and then to the children whose views are shown in its view.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

 protected:
  // Containers ask their children about memory warnings and such through here.
  std::vector<ViewController*> childrenInView() const;

 private:
  friend class Window;
  void dismissPresented(bool animated, std::function<void()> completion);
  void hideCovered(ViewController& covered);
  void showCovered();
  ViewController* modalRoot();

  QPointer<View> view_;
  std::string title_;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  QPointer<View> hiddenBelow_;  // the covered screen's view this modal screen hid
};

}  // namespace ui
