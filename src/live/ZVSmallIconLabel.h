#pragma once
// A row of icon-and-text items, each 3 points after the one before; the row is as wide as its items.
#include <string>
#include <vector>

#include "live/SmallIconLabel.h"

namespace hv {

class ZVSmallIconLabel : public ui::View {
 public:
  ZVSmallIconLabel(const ui::Rect& frame, const ui::Color& color, const std::vector<std::string>& icons);
  // One text per item, in order.
  void setText(const std::vector<std::string>& texts);
  const std::vector<SmallIconLabel*>& items() const { return items_; }

 private:
  std::vector<SmallIconLabel*> items_;
};

}  // namespace hv
