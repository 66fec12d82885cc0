#pragma once
// The weather widget: a small button with icon, city and temperature in the top bar (type 0), or the title
// block of the weather page (type 1). It shows whatever weather the helper reports, the stored one first.
#include <boost/json.hpp>

#include "platform/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class TSLWeatherTitleView : public ui::View {
 public:
  static constexpr int kTopButton = 0;
  static constexpr int kTitle = 1;

  // Sets whether the helper shows the located or chosen city first.
  TSLWeatherTitleView(const ui::Rect& frame, int type, bool isAutoLoad, bool isLocationCity);
  TSLWeatherTitleView(const ui::Rect& frame, int type, bool isAutoLoad);
  ~TSLWeatherTitleView() override;

  static double getTopBtnWidth();
  static double getTitleHeight() { return 100; }
  // The picture of a day's weather code ("fr_forum_weather_icon<code + 1>.png").
  static std::string iconName(const boost::json::object& day);

  void resetWeatherTopBtn(const boost::json::object& today);
  void resetWeatherTitle(const boost::json::object& today);

  ui::Label* cityLabel() const { return cityLabel_; }
  ui::Label* weatherLabel() const { return weatherLabel_; }
  ui::Label* temperatureLabel() const { return temperatureLabel_; }
  ui::ImageView* weatherIconImageV() const { return weatherIconImageV_; }

 private:
  void setUp(bool isAutoLoad);
  void initWeatherTopBtn();
  void initWeatherTitle();
  void observeWeatherWithAction(const boost::json::object& object);
  void showIcon(const boost::json::object& day);

  int weatherTitleViewType_;
  ui::Label* cityLabel_ = nullptr;
  ui::Label* weatherLabel_ = nullptr;
  ui::Label* temperatureLabel_ = nullptr;
  ui::ImageView* weatherIconImageV_ = nullptr;
};

}  // namespace hv
