#pragma once
#include <memory>
#include <string>

#include "api/HVModuleModel.h"
#include "framework/HVComponentViewBaseModel.h"
#include "platform/View.h"
#include "platform/ViewController.h"

namespace hv {

// The content of a screen without its controller. Containers create a body with its final frame, hand it one
// element, ask it for top-bar buttons and forward appearance and top-bar taps to it.
class HVBaseComponentView : public ui::View {
  Q_OBJECT
 public:
  explicit HVBaseComponentView(const ui::Rect& frame = {});

  const std::shared_ptr<HVComponentViewBaseModel>& element() const { return element_; }
  // Set only by the public container; every other container leaves it empty.
  ui::ViewController* parentViewController() const { return parent_.lock().get(); }
  void setParentViewController(const std::shared_ptr<ui::ViewController>& parent) { parent_ = parent; }

  // A body with buttons of its own returns a module whose title and top-bar lists the bar draws.
  virtual std::shared_ptr<HVModuleModel> getTopBarButtonModel() { return nullptr; }
  virtual std::string getTopNavigationTitle() { return {}; }
  // The tapped button carries its component as myModel.
  virtual void topNavBarButtonClick(ui::View* /*button*/) {}
  // Pops the top screen of the app's navigation stack.
  virtual void goBack();
  // Overrides call this first, then start their work.
  virtual void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element);

  // Forwarded by containers after their own.
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}

 private:
  std::shared_ptr<HVComponentViewBaseModel> element_;
  std::weak_ptr<ui::ViewController> parent_;
};

}  // namespace hv
