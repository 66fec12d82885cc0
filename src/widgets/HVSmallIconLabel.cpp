/*
 * Lays out a row of icon-and-text items whose widths follow their texts. Texts are applied from
 * left to right, because each item's new right edge sets both the row's width and the start of the
 * next item.
 */
#include "widgets/HVSmallIconLabel.h"

#include "platform/Image.h"

namespace hv {

SSmallIconLabel::SSmallIconLabel(const ui::Rect& frame, const std::string& icon, const ui::Color& color)
    : ui::View(frame) {
  iconView_ = new ui::View(ui::Rect{8, 2, 12, 11});
  iconView_->setContentsImage(ui::Image::named(icon));
  titleLabel_ = new ui::Label(ui::Rect{iconView_->right() + 2, 0, 0, frame.height()});
  titleLabel_->setTextColor(color);
  titleLabel_->setFont(ui::Font::systemFont(12));
  addSubview(iconView_);
  addSubview(titleLabel_);
}

void SSmallIconLabel::setText(const std::string& text) {
  titleLabel_->setText(text);
  titleLabel_->setW(titleLabel_->sizeThatFits({2000, titleLabel_->h()}).width);
  setW(titleLabel_->right());
}

HVSmallIconLabel::HVSmallIconLabel(const ui::Rect& frame, const ui::Color& color, const std::vector<std::string>& icons)
    : ui::View(frame) {
  for (const auto& icon : icons) {
    auto* item = new SSmallIconLabel({0, 0, 12, frame.height()}, icon, color);
    items_.push_back(item);
    addSubview(item);
  }
}

void HVSmallIconLabel::setWithWeight(double weight, const std::vector<std::string>& texts) {
  // Surplus texts are ignored, and items without a text keep what they had.
  for (std::size_t i = 0; i < texts.size() && i < items_.size(); ++i) {
    items_[i]->setText(texts[i]);
    setW(items_[i]->right());
    // The 8 cancels the next icon's left inset, so weight is the gap from this text to that icon:
    // an item ending at 40 with weight 11 puts the next item at 43 and its icon at 51.
    if (i + 1 < items_.size()) items_[i + 1]->setX(items_[i]->right() - 8 + weight);
  }
}

}  // namespace hv
