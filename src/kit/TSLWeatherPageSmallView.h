/*
 * An image view that carries its own labels and icon, created once by the constructor and refilled
 * by resetWithDay.
 */
#pragma once
// One following day's tile on the weather page: day, weather, temperature, wind and icon.
#include <boost/json.hpp>

#include "platform/ImageView.h"

namespace ui {
class Label;
}

namespace hv {

class TSLWeatherPageSmallView : public ui::ImageView {
 public:
  explicit TSLWeatherPageSmallView(const ui::Rect& frame);

  // Reads week, weather, temperature and wind as text; the icon name comes from
  // TSLWeatherTitleView::iconName, which reads pictureInfo.
  void resetWithDay(const boost::json::object& day);

  ui::Label* timeLable() const { return timeLable_; }
  ui::Label* weatherLable() const { return weatherLable_; }
  ui::Label* temperature() const { return temperature_; }
  ui::Label* windLable() const { return windLable_; }
  ui::ImageView* weatherIconImageV() const { return weatherIconImageV_; }

 private:
  ui::Label* initLableWithFrame(const ui::Rect& frame, const std::string& key, double size);

  // The constructor sets these pointers, and later calls change only what the views show.
  ui::Label* timeLable_;
  ui::Label* weatherLable_;
  ui::Label* temperature_;
  ui::Label* windLable_;
  ui::ImageView* weatherIconImageV_;
};

}  // namespace hv
