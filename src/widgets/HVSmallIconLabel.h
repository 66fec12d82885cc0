#pragma once
// A row of small icon-and-count items, such as the reply and view counts of a list row.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Label.h"

namespace hv {

class SSmallIconLabel : public ui::View {
  Q_OBJECT

 public:
  SSmallIconLabel(const ui::Rect& frame, const std::string& icon, const ui::Color& color);
  // The count; the item ends at its right edge.
  void setText(const std::string& text);
  ui::Label* titleLabel() const { return titleLabel_; }

 private:
  ui::View* iconView_;
  ui::Label* titleLabel_;
};

class HVSmallIconLabel : public ui::View {
  Q_OBJECT

 public:
  HVSmallIconLabel(const ui::Rect& frame, const ui::Color& color, const std::vector<std::string>& icons);
  // One text per item in order; each next item starts 3 pt after the one before.
  void setText(const std::vector<std::string>& texts) { setWithWeight(11, texts); }
  // The same with the next item at the previous right edge - 8 + weight.
  void setWithWeight(double weight, const std::vector<std::string>& texts);
  const std::vector<SSmallIconLabel*>& items() const { return items_; }

 private:
  std::vector<SSmallIconLabel*> items_;
};

}  // namespace hv
