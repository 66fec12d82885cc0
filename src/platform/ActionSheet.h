#pragma once
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "platform/AlertPanel.h"

namespace ui {

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) = 0;

 private:
  friend class ActionSheet;
  hv::HVOwner life_;  // a panel holds its delegate weakly: one gone while the panel is up hears nothing
};

// Buttons rising from the bottom of the view it is shown in: a destructive one first when given, then the others,
// then cancel, set apart at the foot. A tap on the cover answers cancel.
class ActionSheet : public AlertPanel {
  Q_OBJECT

 public:
  ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
              std::string destructiveButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});

  ActionSheetDelegate* delegate() const { return delegate_; }
  void setDelegate(ActionSheetDelegate* delegate);
  int destructiveButtonIndex() const { return destructiveIndex_; }
  // Rises from the foot of the window the view is in, over everything of it (a screen's bottom bar included).
  void showInView(View* view) { show(view ? view->rootView() : nullptr); }

 protected:
  void buildBox(const Rect& area) override;
  void notifyDelegate(int index) override;
  int coverTapIndex() const override { return cancelIndex_; }

 private:
  ActionSheetDelegate* delegate_ = nullptr;
  hv::HVOwner::Ref delegateLife_;
  int destructiveIndex_ = -1;
};

}  // namespace ui
