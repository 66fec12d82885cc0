#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/HVBaseComponentView.h"
#include "framework/HVKitViews.h"

namespace hv {

// The square page: the configured groups of a "discover" component become the kit view's banner items, fixed
// rows and module rows, with an invitation row while the site runs an activity; every tapped row opens its
// screen here. Rebuilt on each login and logout so the member's own row shows who is logged in.
class HVSquareComponentView : public HVBaseComponentView, public TSLSquareViewDelegate {
  Q_OBJECT
 public:
  explicit HVSquareComponentView(const ui::Rect& frame);
  ~HVSquareComponentView() override;

  // Keeps the element only as currentElement: the inherited element stays empty.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void setElement(const std::shared_ptr<HVComponentViewBaseModel>& element);
  void onclickItemWithType(int type, const std::any& object, const std::string& title) override;
  void viewDidAppear(bool animated) override;

  TSLSquareViewInterface* squareView() const { return squareView_; }
  const std::shared_ptr<HVComponentViewBaseModel>& currentElement() const { return currentElement_; }

 private:
  TSLSquareViewInterface* squareView_ = nullptr;
  std::shared_ptr<HVComponentViewBaseModel> currentElement_;
};

}  // namespace hv
