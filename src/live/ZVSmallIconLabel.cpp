/*
 * Lays icon-and-text items out from left to right, placing each by the right edge of the one
 * before.
 */
#include "live/ZVSmallIconLabel.h"

#include <algorithm>

namespace hv {

ZVSmallIconLabel::ZVSmallIconLabel(const ui::Rect& frame, const ui::Color& color, const std::vector<std::string>& icons)
    : ui::View(frame) {
  for (const auto& icon : icons) {
    items_.push_back(new SmallIconLabel(ui::Rect{0, 0, 10, frame.height()}, icon, color));
    addSubview(items_.back());
  }
}

void ZVSmallIconLabel::setText(const std::vector<std::string>& texts) {
  const std::size_t count = std::min(texts.size(), items_.size());
  // Goes in order because each edge depends on the previous move: an item ending at 40 puts the
  // next at 43. Surplus texts are ignored.
  for (std::size_t at = 0; at < count; ++at) {
    items_[at]->setText(texts[at]);
    setSize({items_[at]->frame().maxX(), h()});
    if (at + 1 < items_.size()) items_[at + 1]->setX(items_[at]->frame().maxX() + 3);
  }
}

}  // namespace hv
