/*
 * Stacks a 50-point icon button over a centred title with 2 points between, 72 points in all. The
 * tap handler sits on the button, so its sender is the button and the item is found as the
 * sender's superview.
 */
#include "composer/quickreply/FR_FastPublishBottomItemView.h"

namespace hv {

FR_FastPublishBottomItemView::FR_FastPublishBottomItemView(const ui::Rect& frame, const std::string& title,
                                                           const char* defaultImage,
                                                           std::function<void(ui::Control&)> target)
    : ui::View(frame) {
  button_ = new ui::Button(ui::Rect{0, 0, 50, 50});
  button_->setImage(ui::Image::named(defaultImage));
  button_->addTarget(nullptr, std::move(target), ui::TouchUpInside);
  label_ = new ui::Label(ui::Rect{0, 52, 50, 20});
  label_->setText(title);
  label_->setTextAlignment(ui::TextAlignment::Center);
  label_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  label_->setFont(ui::Font::systemFont(14));
  addSubview(button_);
  addSubview(label_);
}

}  // namespace hv
