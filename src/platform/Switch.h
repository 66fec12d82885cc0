#pragma once
#include "platform/Control.h"

namespace ui {

// An on/off switch, 51 by 31 points; a tap flips it and sends value-changed.
class Switch : public Control {
  Q_OBJECT

 public:
  explicit Switch(const Rect& frame = {});

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  void setOnTintColor(const Color& color);
  void setThumbTintColor(const Color& color);
  Size sizeThatFits(Size) const override { return {51, 31}; }
  void touchesEnded(const Touch& touch) override;

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  bool on_ = false;
  Color onTint_ = Color::fromRGB255(76, 217, 100);
  Color thumbTint_ = Color::white();
};

}  // namespace ui
