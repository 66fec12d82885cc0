/*
 * Shows a pin with one line of text and asks for the device's place as soon as it is built. The
 * answer replaces the locating text with the address.
 */
#include "composer/quickreply/FR_LocationView.h"

#include <QPointer>

#include "core/HVGlobal.h"
#include "core/HVLocationHelper.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace hv {

FR_LocationView::FR_LocationView(const ui::Rect& frame) : ui::View(frame) {
  auto* pin = new ui::ImageView(ui::Rect{15, 1, 11, 14});
  pin->setImage(ui::Image::named("fr_forum_ico8_n.png"));
  addSubview(pin);
  locationLabel_ = new ui::Label(ui::Rect{29, 0, ui::Screen::main().bounds().width() - 30, 18});
  locationLabel_->setFont(ui::Font::systemFont(14));
  locationLabel_->setTextColor(ui::Color::skin("locationButtonNormal"));
  locationLabel_->setText(HVLocalizedString("sendTopic_on_locating"));
  addSubview(locationLabel_);
  // The answer may come after this view is gone; the QPointer is null by then and the callback
  // does nothing.
  QPointer<FR_LocationView> self(this);
  HVLocationHelper::sharedInstance().requestLocationWith([self](std::shared_ptr<const TSLLocationModel> model) {
    if (self && model) self->addLabelWithModel(model);
  });
}

void FR_LocationView::addLabelWithModel(const std::shared_ptr<const TSLLocationModel>& model) {
  // Kept before the address is looked at, so locationModel() can hold a fix while the line reads
  // as failed.
  locationModel_ = model;
  if (model->formattedAddress.empty()) {
    locationLabel_->setText(HVLocalizedString("sendTopic_on_locationFail"));
    return;
  }
  locationLabel_->setText(model->formattedAddress);
  locationLabel_->sizeToFit();
}

}  // namespace hv
