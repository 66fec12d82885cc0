#pragma once
#include <functional>

#include "platform/Button.h"
#include "platform/Label.h"

namespace hv {

// One item of the more grid: an icon button over its title; its tag holds its control code.
class FR_FastPublishBottomItemView : public ui::View {
  Q_OBJECT

 public:
  FR_FastPublishBottomItemView(const ui::Rect& frame, const std::string& title, const char* defaultImage,
                               std::function<void(ui::Control&)> target);
  ui::Button* button() const { return button_; }
  ui::Label* titleLabel() const { return label_; }

 private:
  ui::Button* button_;
  ui::Label* label_;
};

}  // namespace hv
