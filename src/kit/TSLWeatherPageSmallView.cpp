/*
 * Builds a small weather tile of four centred text lines and an icon over a background picture.
 * Loading texts stand in until resetWithDay overwrites all of it from a JSON object, which it can
 * do again for another day.
 */
#include "kit/TSLWeatherPageSmallView.h"

#include "api/kit/TSLKitJson.h"
#include "core/HVGlobal.h"
#include "kit/TSLWeatherTitleView.h"
#include "platform/ImageLibrary.h"
#include "platform/Label.h"

namespace hv {

TSLWeatherPageSmallView::TSLWeatherPageSmallView(const ui::Rect& frame) : ui::ImageView(frame) {
  setImage(ui::Image::named("fr_forum_weather_future_bg.png"));
  const double w = frame.width();
  // The three lower lines span the tile's width from 35 down to 80. The top line and the icon have
  // fixed places, so the tile must be 105 wide to hold the icon.
  timeLable_ = initLableWithFrame({5, 10, 50, 16}, "ad_weather_item_text_loading", 13);
  weatherLable_ = initLableWithFrame({0, 35, w, 15}, "ad_weather_item_text_dataloading", 11);
  temperature_ = initLableWithFrame({0, 50, w, 15}, "ad_weather_item_text_loading", 11);
  windLable_ = initLableWithFrame({0, 65, w, 15}, "ad_weather_item_text_loading", 11);
  weatherIconImageV_ = new ui::ImageView({75, 5, 30, 30});
  weatherIconImageV_->setBackgroundColor(ui::Color::clear());
  addSubview(weatherIconImageV_);
}

// Takes a localization key, not the text itself, and adds the label to the tile before returning
// it.
ui::Label* TSLWeatherPageSmallView::initLableWithFrame(const ui::Rect& frame, const std::string& key, double size) {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::boldSystemFont(size));
  label->setText(HVLocalizedString(key));
  addSubview(label);
  return label;
}

void TSLWeatherPageSmallView::resetWithDay(const boost::json::object& day) {
  timeLable_->setText(kitText(day, "week"));
  weatherLable_->setText(kitText(day, "weather"));
  temperature_->setText(kitText(day, "temperature"));
  windLable_->setText(kitText(day, "wind"));
  // No picture for the code: no icon, unlike the title block.
  const std::string icon = TSLWeatherTitleView::iconName(day);
  // An empty image is set when none is found, so the icon of an earlier day doesn't remain.
  weatherIconImageV_->setImage(ui::ImageLibrary::shared().hasImageNamed(icon) ? ui::Image::named(icon) : ui::Image());
}

}  // namespace hv
