/*
 * Builds the weather page once in viewDidLoad, then fills it from reports of the shared
 * TSLWeatherHelper. The bar, title block, tiles and line titles come first, then the observer is
 * added, and the request goes out last. Each accepted report goes through
 * observeWeatherWithAction, which hands the first day to the title block, the next three to the
 * tiles and the index values to addLableListWithArray. Labels are found again by tag, while
 * rowTops_ carries the line positions from one layout pass to the next.
 */
#include "kit/TSLWeatherViewController.h"

#include <QString>
#include <algorithm>

#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLWeatherHelper.h"
#include "core/HVGlobal.h"
#include "kit/TSLCityLocationViewController.h"
#include "kit/TSLWeatherPageSmallView.h"
#include "kit/TSLWeatherTitleView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextLayout.h"

namespace hv {
namespace {

constexpr double kWeatherStatusBar = 20;
constexpr double kTileGap = 10;

// Rounds the width to whole points, so 374.6 becomes 375 and everything placed from the right edge
// sits on a whole coordinate.
double weatherScreenW() { return static_cast<int>(ui::Screen::main().bounds().width() + 0.5); }

ui::Color weatherPattern(const char* name) { return ui::Color::patternImage(ui::Image::named(name)); }

ui::Button* barButton(ui::View* bar, const ui::Rect& frame, const std::string& image, std::function<void()> action) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(ui::Image::named(image + "_n"));
  button->setBackgroundImage(ui::Image::named(image + "_h"), ui::StateHighlighted);
  button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::TouchUpInside);
  bar->addSubview(button);
  return button;
}

}  // namespace

// The helper is shared and its callback captures this page, so the registration must end with the
// page.
TSLWeatherViewController::~TSLWeatherViewController() { TSLWeatherHelper::sharedInstance().removeObserver(this); }

void TSLWeatherViewController::viewDidLoad() {
  view()->setBackgroundColor(weatherPattern("fr_forum_open_platform_login_bg"));
  loadNavigationBar();
  loadTopView();
  const double w = weatherScreenW();
  const double tops[] = {169, 264, 359};
  for (int i = 0; i < 3; ++i) {
    // The tiles end 10 points before the right edge (125 - 115) and follow each other with a 5
    // point gap: 169 + 90 + 5 = 264.
    tiles_[i] = new TSLWeatherPageSmallView({w - 125, tops[i], 115, 90});
    view()->addSubview(tiles_[i]);
  }
  addLableListWithArray(
      {HVLocalizedString("weather_location_content_title1"), HVLocalizedString("weather_location_content_title2"),
       HVLocalizedString("weather_location_content_title3"), HVLocalizedString("weather_location_content_title4")},
      10);
  auto& helper = TSLWeatherHelper::sharedInstance();
  // The callback writes to titleView_ and tiles_ without checking them, so both must exist before
  // the observer is added. Registering before getWeatherInfo also means that a report given during
  // the call is not missed.
  helper.addObserver(this, [this](const boost::json::object& object) { observeWeatherWithAction(object); });
  helper.getWeatherInfo();
}

void TSLWeatherViewController::loadNavigationBar() {
  const double w = weatherScreenW();
  auto* bar = new ui::View({0, 0, w, 64});
  bar->setBackgroundColor(weatherPattern("fr_forum_top_bar_bg"));
  view()->addSubview(bar);
  barButton(bar, {0, kWeatherStatusBar, 44, 44}, "fr_forum_top_bar_button1", [this] { doGoBack(); })->setBackButton(true);
  barButton(bar, {w - 44, kWeatherStatusBar, 44, 44}, "fr_forum_top_bar_button7", [this] { refreshAction(); });
  const std::string title = HVLocalizedString("weather_topbar_title_normal");
  auto* label = new ui::Label();
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::boldSystemFont(18));
  label->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  label->setText(title);
  label->setTag(kTitleLabelTag);
  bar->addSubview(label);
  // Without the city choice the title is plain text, centred by its measured width. It is measured
  // at 19 points but drawn at 18, which leaves a little room in the frame.
  if (!TSLWeatherHelper::sharedInstance().isLocationCity()) {
    const double w19 = ui::TextLayout::sizeOfLine(title, ui::Font::boldSystemFont(19)).width;
    label->setFrame({(w - w19) * 0.5, kWeatherStatusBar, w19, 44});
    return;
  }
  // Counts UTF-16 units, not UTF-8 bytes, and allows 18 points for each. Four Chinese characters
  // on a 375 wide screen give x = (375 - 72 - 12) / 2 = 145.5, with the arrow at 219.5.
  const double n = QString::fromStdString(title).size();
  const double x = (w - 18 * n - 12) / 2;
  label->setFrame({x, kWeatherStatusBar, 18 * n, 40});
  auto* arrow = new ui::ImageView({x + 18 * n + 2, 35, 13, 13});
  arrow->setImage(ui::Image::named("fr_forum_top_bar_arrow.png"));
  arrow->setTag(kTitleArrowTag);
  bar->addSubview(arrow);
  // Added after the label and the arrow, so it lies over both and a tap on either opens the
  // chooser.
  auto* choose = new ui::Button({x, kWeatherStatusBar, 18 * n + 12, 40});
  choose->setTag(kTitleButtonTag);
  choose->addAction([this](ui::Control&) { choiceLocation(); }, ui::TouchUpInside);
  bar->addSubview(choose);
}

void TSLWeatherViewController::loadTopView() {
  titleView_ = new TSLWeatherTitleView({0, 74, weatherScreenW(), TSLWeatherTitleView::getTitleHeight()},
                                       TSLWeatherTitleView::kTitle, false);
  view()->addSubview(titleView_);
}

void TSLWeatherViewController::choiceLocation() {
  presentViewController(std::make_shared<TSLCityLocationViewController>(), true);
}

void TSLWeatherViewController::refreshAction() { TSLWeatherHelper::sharedInstance().getWeatherInfo(); }

void TSLWeatherViewController::doGoBack() { dismissViewControllerAnimated(true); }

// Each result writes its lines again: the earlier ones of the same column go first, so none pile up.
void TSLWeatherViewController::addLableListWithArray(const std::vector<std::string>& texts, double x) {
  // The column's x picks its tags: titles at 10 use 40000 to 40003, values at 95 use 40095 to
  // 40098. Four tags are cleared whatever the new count, so a shorter list leaves no old line
  // behind; a column must not hold more than four.
  const int base = x >= 90 ? 40000 + static_cast<int>(x) : 40000;
  for (int tag = base; tag < base + 4; ++tag) {
    if (ui::View* old = view()->viewWithTag(tag)) old->removeFromSuperview();
  }
  const ui::Font font = ui::Font::boldSystemFont(14);
  // Values take the room up to the day tiles, never less than the 100 points titles have.
  const double width = x >= 90 ? std::max(100.0, tiles_[0]->x() - x - kTileGap) : 100;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // While rowTops_ is empty the rows stand 30 points apart from 174; afterwards the measured
    // positions apply.
    const double top = i < rowTops_.size() ? rowTops_[i] : 174 + 30.0 * static_cast<double>(i);
    auto* label = new ui::Label({x, top, width, 16});
    label->setText(texts[i]);
    label->setTag(base + static_cast<int>(i));
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextColor(ui::Color::white());
    // More than eight UTF-16 units may wrap. The label then takes the height of its wrapped text,
    // capped at two lines; shorter texts keep the height of 16.
    if (QString::fromStdString(texts[i]).size() > 8) {
      label->setNumberOfLines(2);
      const double line = ui::TextLayout::sizeOfLine(texts[i], font).height;
      label->setH(std::min(2 * line, ui::TextLayout::sizeOfText(texts[i], font, {width, 1000}, ui::LineBreakMode::Clip).height));
    }
    view()->addSubview(label);
  }
}

void TSLWeatherViewController::observeWeatherWithAction(const boost::json::object& object) {
  // The helper reports other kinds of result to the same observers, and these must not touch the
  // page. A report without a usable first day is dropped as well, which leaves the earlier weather
  // standing.
  if (kitInteger(object, TSLWeatherHelper::kResultTypeKey) != TSLWeatherHelper::kWeather) return;
  const auto* result = object.if_contains("result");
  if (!result || !result->is_array() || result->get_array().empty()) return;
  const auto& days = result->get_array();
  const auto* today = kitObject(&days.front());
  if (!today) return;
  titleView_->resetWeatherTitle(*today);
  std::vector<std::string> values;
  for (const char* key : {"dressIndex", "uVIndex", "washCarIndex", "wind"}) {
    // Stops at the first missing index instead of skipping it, since values pair with titles by
    // position and a gap would move later values to the wrong title.
    if (!today->if_contains(key)) break;
    values.push_back(kitText(*today, key));
  }
  // The first pass lays the values out at the default tops just to learn their heights. Old
  // positions must go first, and the labels must exist before the loop below can look them up by
  // tag.
  rowTops_.clear();
  addLableListWithArray(values, 95);
  for (std::size_t i = 0; i < 4; ++i) {
    double top = 174 + 30.0 * static_cast<double>(i);
    if (i > 0) {
      // A 16 point value keeps the usual step, as 16 + 14 = 30. If the first value is 34 high, the
      // second row starts at 174 + 34 + 14 = 222 instead of 204, and the third at 252 or lower.
      top = std::max(top, rowTops_.back() + 30);
      if (const ui::View* above = view()->viewWithTag(40095 + static_cast<int>(i) - 1))
        top = std::max(top, rowTops_.back() + above->height() + 14);
    }
    rowTops_.push_back(top);
  }
  // Both columns are written again with the new tops, so each title stays level with its value.
  addLableListWithArray({"穿衣指数", "紫外线指数", "洗车指数", "风速"}, 10);
  addLableListWithArray(values, 95);
  // Day 0 is already in the title block, so day 1 fills tile 0. With fewer days, or a record that
  // is not an object, the tile keeps what it showed.
  for (std::size_t day = 1; day < 4 && day < days.size(); ++day) {
    if (const auto* record = kitObject(&days[day])) tiles_[day - 1]->resetWithDay(*record);
  }
}

}  // namespace hv
