/*
 * Shows today's weather in one of two layouts, a compact top bar button or a wide title block,
 * chosen by the type given at construction. setUp builds the layout with a waiting text, registers
 * with the shared weather helper and, if asked, requests data. Results arrive in
 * observeWeatherWithAction, which takes the first day and refills the layout. The two layouts
 * create different views, so a reset method may only run for the type whose views were built.
 */
#include "kit/TSLWeatherTitleView.h"

#include <cstdlib>

#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLWeatherHelper.h"
#include "core/HVGlobal.h"
#include "platform/ImageLibrary.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextLayout.h"

namespace hv {
namespace {

// Measured to size the button before a real temperature is known.
constexpr const char* kSample = "200C/200C";
constexpr const char* kFallbackIcon = "fr_forum_weather_icon1.png";

ui::Size lineSize(const std::string& text, double size) {
  return ui::TextLayout::sizeOfLine(text, ui::Font::systemFont(size));
}

double titleScreenW() { return static_cast<int>(ui::Screen::main().bounds().width() + 0.5); }

ui::Label* clearLabel(ui::View* parent, const ui::Color& color, double size) {
  auto* label = new ui::Label();
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(color);
  label->setFont(ui::Font::systemFont(size));
  parent->addSubview(label);
  return label;
}

}  // namespace

TSLWeatherTitleView::TSLWeatherTitleView(const ui::Rect& frame, int type, bool isAutoLoad, bool isLocationCity)
    : ui::View(frame), weatherTitleViewType_(type) {
  // This changes the shared helper, not just this view, and comes before setUp because that may
  // request the weather at once.
  TSLWeatherHelper::sharedInstance().setIsLocationCity(isLocationCity);
  setUp(isAutoLoad);
}

TSLWeatherTitleView::TSLWeatherTitleView(const ui::Rect& frame, int type, bool isAutoLoad)
    : ui::View(frame), weatherTitleViewType_(type) {
  setUp(isAutoLoad);
}

// A type other than the two known ones builds no views; it still observes, but results then change
// nothing.
void TSLWeatherTitleView::setUp(bool isAutoLoad) {
  if (weatherTitleViewType_ == kTopButton) initWeatherTopBtn();
  if (weatherTitleViewType_ == kTitle) initWeatherTitle();
  auto& helper = TSLWeatherHelper::sharedInstance();
  // Observing starts before the request, so an answer given during the call isn't missed. The
  // callback captures this, which is why the destructor removes it.
  helper.addObserver(this, [this](const boost::json::object& object) { observeWeatherWithAction(object); });
  if (isAutoLoad) helper.getWeatherInfo();
}

TSLWeatherTitleView::~TSLWeatherTitleView() { TSLWeatherHelper::sharedInstance().removeObserver(this); }

// The 45 points are the 40 left of the text and 5 after it; resetWeatherTopBtn applies the same
// sum to the real temperature.
double TSLWeatherTitleView::getTopBtnWidth() { return lineSize(kSample, 12).width + 45; }

// Codes count from 0 and picture names from 1, so "3" gives fr_forum_weather_icon4.png. Text
// without a leading number parses as 0, and -2 or 1500 is set to 0, so all of these give icon1.
// The picture need not exist; callers check.
std::string TSLWeatherTitleView::iconName(const boost::json::object& day) {
  const std::string code = kitText(day, "pictureInfo");
  const long value = std::strtol(code.c_str(), nullptr, 10);
  const long clamped = value < 0 || value > 1000 ? 0 : value;
  return "fr_forum_weather_icon" + std::to_string(clamped + 1) + ".png";
}

void TSLWeatherTitleView::initWeatherTopBtn() {
  setContentMode(ui::ContentMode::ScaleAspectFill);
  setClipsToBounds(true);
  setUserInteractionEnabled(true);
  const ui::Size sample = lineSize(kSample, 12);
  const ui::Color color = ui::Color::skin("fr_forum_topbar_button_color");
  cityLabel_ = clearLabel(this, color, 14);
  cityLabel_->setFrame({40, 0, sample.width, height()});
  cityLabel_->setText(HVLocalizedString("weather_topbar_btn_located"));
  temperatureLabel_ = clearLabel(this, color, 12);
  // The city label fills the whole height here, so this one starts at the bottom edge and is
  // clipped away until resetWeatherTopBtn places both.
  temperatureLabel_->setFrame({40, cityLabel_->y() + cityLabel_->height(), sample.width, sample.height});
  weatherIconImageV_ = new ui::ImageView({5, (height() - 30) * 0.5, 30, 30});
  weatherIconImageV_->setImage(ui::Image::named(kFallbackIcon));
  addSubview(weatherIconImageV_);
}

void TSLWeatherTitleView::initWeatherTitle() {
  setContentMode(ui::ContentMode::ScaleAspectFill);
  setClipsToBounds(true);
  setUserInteractionEnabled(true);
  // The city and temperature labels get their frames in resetWeatherTitle; until then
  // weatherLabel_ carries the waiting text.
  cityLabel_ = clearLabel(this, ui::Color::white(), 18);
  temperatureLabel_ = clearLabel(this, ui::Color::white(), 18);
  weatherLabel_ = clearLabel(this, ui::Color::white(), 18);
  weatherLabel_->setFrame({10, 60, 100, 30});
  weatherLabel_->setText(HVLocalizedString("weather_topbar_btn_located"));
  weatherIconImageV_ = new ui::ImageView();
  weatherIconImageV_->setImage(ui::Image::named(kFallbackIcon));
  addSubview(weatherIconImageV_);
}

void TSLWeatherTitleView::showIcon(const boost::json::object& day) {
  const std::string name = iconName(day);
  weatherIconImageV_->setImage(
      ui::Image::named(ui::ImageLibrary::shared().hasImageNamed(name) ? name : std::string(kFallbackIcon)));
}

void TSLWeatherTitleView::resetWeatherTopBtn(const boost::json::object& today) {
  const std::string temperature = kitText(today, "temperature");
  const ui::Size size = lineSize(temperature, 12);
  // The line height is measured on fixed Chinese characters, so it doesn't vary with the city's
  // name.
  const double ch = lineSize("测试", 14).height;
  // Centres the two lines as one block: with a height of 44, a city line of 17 and a temperature
  // line of 15, the top is 6 and the temperature starts at 23. The city gets only the
  // temperature's width.
  cityLabel_->setFrame({40, (height() - size.height - ch) * 0.5, size.width, ch});
  cityLabel_->setText(kitText(today, "city"));
  temperatureLabel_->setFrame({40, cityLabel_->y() + ch, size.width, size.height});
  temperatureLabel_->setText(temperature);
  showIcon(today);
  // The view changes its own width here, so neighbours placed by the old width may need to move.
  setW(size.width + 45);
}

void TSLWeatherTitleView::resetWeatherTitle(const boost::json::object& today) {
  const double w = titleScreenW();
  const double lh = lineSize("测试", 18).height;
  // The texts end at w - 90, ten points before the icon, which itself keeps ten from the right
  // edge.
  weatherIconImageV_->setFrame({w - 80, 10, 70, 70});
  showIcon(today);
  cityLabel_->setFrame({10, 10, w - 100, lh});
  cityLabel_->setText(kitText(today, "city") + "  " + kitText(today, "date") + " " + kitText(today, "week"));
  // With a line height of 22 the three lines start at 10, 32 and 54.
  weatherLabel_->setFrame({10, lh + 10, w - 100, lh});
  weatherLabel_->setText(kitText(today, "weather"));
  temperatureLabel_->setFrame({10, 2 * lh + 10, w - 100, lh});
  temperatureLabel_->setText(kitText(today, "temperature"));
}

void TSLWeatherTitleView::observeWeatherWithAction(const boost::json::object& object) {
  // Results of another kind leave the shown weather alone, as does a missing, empty or non-array
  // list below. The array test has to precede get_array, which requires an array.
  if (kitInteger(object, TSLWeatherHelper::kResultTypeKey) != TSLWeatherHelper::kWeather) return;
  const auto* days = object.if_contains("result");
  if (!days || !days->is_array() || days->get_array().empty()) return;
  const auto* today = kitObject(&days->get_array().front());
  if (!today) return;
  if (weatherTitleViewType_ == kTopButton) resetWeatherTopBtn(*today);
  if (weatherTitleViewType_ == kTitle) resetWeatherTitle(*today);
}

}  // namespace hv
