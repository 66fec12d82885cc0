#pragma once
// A small icon followed by a text; the item is as wide as both.
#include <string>

#include "platform/Color.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class SmallIconLabel : public ui::View {
 public:
  SmallIconLabel(const ui::Rect& frame, const std::string& icon, const ui::Color& color);
  void setText(const std::string& text);
  ui::Label* titleLabel() const { return titleLabel_; }

 private:
  ui::ImageView* iconView_;
  ui::Label* titleLabel_;
};

}  // namespace hv
