#pragma once
// A vertical gradient from one colour at the top to another at the bottom.
#include "platform/Color.h"
#include "platform/View.h"

namespace hv {

class ZVGradientColorView : public ui::View {
 public:
  explicit ZVGradientColorView(const ui::Rect& frame = {});
  const ui::Color& startColor() const { return startColor_; }
  void setStartColor(const ui::Color& color);
  const ui::Color& endColor() const { return endColor_; }
  void setEndColor(const ui::Color& color);

 protected:
  void drawRect(QPainter& painter, const ui::Rect& rect) override;

 private:
  ui::Color startColor_ = ui::Color::clear(), endColor_ = ui::Color::clear();
};

}  // namespace hv
