#pragma once
#include <memory>
#include <string>

#include "api/HVComponentModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ActionSheet.h"

namespace hv {

// Turns configured component types into behaviour: the body class a container hosts for an element, and the
// screen a tapped component opens. Main thread only.
class HVComponentViewHelper : public ui::ActionSheetDelegate {
 public:
  static HVComponentViewHelper& sharedInstance();

  // The body class for the element's component type and style (the plain base for any other type).
  static std::string componentClassNameFor(const HVComponentViewBaseModel* element);
  // A body of that class with the frame, never null; the caller hands it the element.
  static HVBaseComponentView* getComponentViewWith(const HVComponentViewBaseModel* element, const ui::Rect& frame);

  // Routes a tapped component (the element is not read).
  void pushComponentViewWithBaseModel(const std::shared_ptr<HVComponentViewBaseModel>& element,
                                      const std::shared_ptr<HVComponentModel>& component);
  // The camera-or-album choice before a quick image post.
  void openFastImage();
  // The same choice for a component tapped elsewhere (a top-bar button).
  void openFastImageFor(std::shared_ptr<HVComponentModel> component);
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  const std::shared_ptr<HVComponentModel>& currentComponentModel() const { return current_; }

 private:
  std::shared_ptr<HVComponentModel> current_;
};

}  // namespace hv
