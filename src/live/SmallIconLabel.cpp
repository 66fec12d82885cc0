/*
 * Places a fixed 10 by 12 icon before a one-colour label and fits the item's width to the text.
 */
#include "live/SmallIconLabel.h"

#include "platform/Font.h"

namespace hv {

SmallIconLabel::SmallIconLabel(const ui::Rect& frame, const std::string& icon, const ui::Color& color)
    : ui::View(frame) {
  iconView_ = new ui::ImageView(ui::Rect{0, 2, 10, 12});
  iconView_->setImage(ui::Image::named(icon));
  addSubview(iconView_);
  titleLabel_ = new ui::Label(ui::Rect{12, 0, 0, frame.height()});
  titleLabel_->setBackgroundColor(ui::Color::clear());
  titleLabel_->setTextColor(color);
  titleLabel_->setFont(ui::Font::systemFont(12));
  addSubview(titleLabel_);
}

// The label starts at 12, so a text 30 wide makes the item 42 wide; the height stays as
// constructed.
void SmallIconLabel::setText(const std::string& text) {
  titleLabel_->setText(text);
  titleLabel_->sizeToFit();
  setSize({titleLabel_->frame().maxX(), h()});
}

}  // namespace hv
