#pragma once
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "platform/AlertPanel.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex) = 0;

 private:
  friend class AlertView;
  hv::HVOwner life_;  // a panel holds its delegate weakly: one gone while the panel is up hears nothing
};

// A centred box with a title, a message and buttons; the cancel button, when given, has index 0 and the others
// follow in order.
class AlertView : public AlertPanel {
  Q_OBJECT

 public:
  static constexpr double kWidth = 270;

  AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancelButtonTitle,
            std::vector<std::string> otherButtonTitles = {});

  AlertViewDelegate* delegate() const { return delegate_; }

 protected:
  void buildBox(const Rect& area) override;
  void notifyDelegate(int index) override;
  // A lone button, or the one that cancels; none when the buttons all act.
  int backIndex() const override;

 private:
  AlertViewDelegate* delegate_;
  hv::HVOwner::Ref delegateLife_;
};

}  // namespace ui
