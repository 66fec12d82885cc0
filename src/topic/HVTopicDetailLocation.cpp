/*
 * Builds a fixed 11 by 14 pin with a 12-point label to its right, starting 5 past the pin's edge
 * at x = 16. Later calls change the label's text alone, and text wider than 300 is cut at its
 * tail.
 */
#include "topic/HVTopicDetailLocation.h"

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topic/HVTopicCellSupport.h"

namespace hv {

HVTopicDetailLocation::HVTopicDetailLocation(const ui::Rect& frame) : ui::View(frame) {
  auto* pin = new ui::ImageView(ui::Rect(0, 0, 11, 14));
  pin->setImage(ui::Image::named("fr_forum_ico8_n.png"));
  addSubview(pin);
  locationLabel_ = getLabelWithRect(ui::Rect(pin->right() + 5, 0, 300, 14),
                                    skinColor("fr_forum_text4_desc_normal_color"), ui::Font::systemFont(12));
  locationLabel_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  addSubview(locationLabel_);
}

void HVTopicDetailLocation::resetShowLocationWith(const std::string& text) { locationLabel_->setText(text); }

}  // namespace hv
