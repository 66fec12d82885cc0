/*
 * Builds the city page by hand and turns each choice into a stored city plus a weather request.
 * viewDidLoad lays out the views, registers with the shared weather helper and asks it for the
 * current location. Answers come back through observeWeatherWithAction, which fills the
 * located-city button or the result table. The table is kept off the page and moved over the city
 * grid when a search is submitted. Taps on the grid and on result rows meet in chooseCity, while
 * the located city goes through choicelocation; both then close the page.
 */
#include "kit/TSLCityLocationViewController.h"

#include <QString>

#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLWeatherHelper.h"
#include "core/HVGlobal.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"

namespace hv {
namespace {

constexpr double kStatusBar = 20;
// Top edges for the result table: it is created at 820, put away at 1020 and shown at 120, just
// under the search box, which ends at 70 + 40 = 110.
constexpr double kTableStart = 820, kTableHidden = 1020, kTableShown = 120;

// Rounds to the nearest whole point, so the city grid can work in integers.
int screenW() { return static_cast<int>(ui::Screen::main().bounds().width() + 0.5); }

ui::Color pattern(const char* name) { return ui::Color::patternImage(ui::Image::named(name)); }

// The line starts at 71, where the label ends (15 + 56), and stops 15 short of the right edge: at
// width 320 it is 234 long and ends at 305.
void addHeading(ui::View* parent, double y, const std::string& key, double lineY) {
  auto* label = new ui::Label({15, y, 56, 14});
  label->setText(HVLocalizedString(key));
  label->setTextColor(ui::Color::white());
  label->setFont(ui::Font::systemFont(14));
  parent->addSubview(label);
  auto* line = new ui::View({71, lineY, screenW() - 86.0, 1});
  line->setBackgroundColor(pattern("fr_forum_weather_page_line.png"));
  parent->addSubview(line);
}

}  // namespace

// A city's place in this list is also its button's tag, its grid cell and the index choiceCity
// takes, so reordering the names moves the buttons with them.
const std::vector<std::string>& TSLCityLocationViewController::cityArray() {
  static const std::vector<std::string> cities{"北京", "上海", "广州", "深圳", "武汉",   "南京", "西安", "成都",
                                               "杭州", "郑州", "重庆", "沈阳", "哈尔滨", "长沙", "苏州", "大连",
                                               "厦门", "三亚", "天津", "宁波", "无锡",   "香港", "澳门", "台北"};
  return cities;
}

TSLCityLocationViewController::~TSLCityLocationViewController() {
  // The registered callback captures this, so it has to be removed before the object goes.
  TSLWeatherHelper::sharedInstance().removeObserver(this);
}

void TSLCityLocationViewController::viewDidLoad() {
  view()->setBackgroundColor(pattern("fr_forum_open_platform_login_bg"));
  initNav();
  initSearchView();
  initlocationCityView();
  initHotCityView();
  // Added after the grid so that the table covers the city buttons when it is moved up.
  initCityListTableView();
  auto& helper = TSLWeatherHelper::sharedInstance();
  // Registered once the views exist, because the callback writes to the located button and the
  // table, and before getLocationInfo, so that its answer is not missed.
  helper.addObserver(this, [this](const boost::json::object& object) { observeWeatherWithAction(object); });
  helper.getLocationInfo();
}

void TSLCityLocationViewController::initNav() {
  const double w = screenW();
  auto* bar = new ui::View({0, 0, w, 64});
  bar->setBackgroundColor(pattern("fr_forum_top_bar_bg"));
  view()->addSubview(bar);
  auto* back = new ui::Button({5, kStatusBar, 44, 44});
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_n"));
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_h"), ui::StateHighlighted);
  back->addAction([this](ui::Control&) { doGoBackAction(); }, ui::TouchUpInside);
  back->setBackButton(true);
  bar->addSubview(back);
  auto* title = new ui::Label({(w - 76) / 2, kStatusBar, 76, 44});
  title->setBackgroundColor(ui::Color::clear());
  title->setText(HVLocalizedString("weather_location_city_title"));
  title->setFont(ui::Font::boldSystemFont(19));
  title->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  bar->addSubview(title);
}

void TSLCityLocationViewController::initSearchView() {
  const double w = screenW();
  auto* box = new ui::ImageView({10, 70, w - 20, 40});
  // The text field is a child of this image view, so the view has to accept touches for them to
  // reach the field.
  box->setUserInteractionEnabled(true);
  box->setImage(ui::Image::named("fr_forum_weather_page_search.png").stretchable(15, 15));
  view()->addSubview(box);
  auto* icon = new ui::ImageView({2, 5, 30, 30});
  icon->setImage(ui::Image::named("fr_forum_weather_page_search_button1.png"));
  box->addSubview(icon);
  auto* field = new ui::TextField({40, 10, w - 55, 20});
  field->setTag(kSearchFieldTag);
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  field->setDelegate(this);
  field->setPlaceholder(HVLocalizedString("weather_location_search_keyword_normal"));
  field->setBackgroundColor(ui::Color::clear());
  box->addSubview(field);
}

void TSLCityLocationViewController::initlocationCityView() {
  addHeading(view(), 120, "weather_location_city_location", 125);
  locatedCity_ = new ui::Button({20, 135, 100, 40});
  locatedCity_->setTag(kLocatedCityTag);
  // A placeholder title until the helper reports a city or a failure. The button's action does not
  // depend on which title it shows.
  locatedCity_->setTitle(HVLocalizedString("weather_location_city_located"));
  locatedCity_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  locatedCity_->addAction([this](ui::Control&) { choicelocation(); }, ui::TouchUpInside);
  view()->addSubview(locatedCity_);
}

void TSLCityLocationViewController::initHotCityView() {
  addHeading(view(), 173, "weather_location_city_hot", 181);
  const int w = screenW();
  const auto& cities = cityArray();
  for (int i = 0; i < static_cast<int>(cities.size()); ++i) {
    auto* button = new ui::Button(
        {static_cast<double>(((i % 4) * (w - 20)) / 4 + 10), (i / 4) * 40 + kStatusBar + 180, (w - 20) / 4.0, 40});
    button->setTag(i);
    button->setTitle(cities[i]);
    button->addAction([this, i](ui::Control&) { choiceCity(i); }, ui::TouchUpInside);
    view()->addSubview(button);
  }
}

void TSLCityLocationViewController::initCityListTableView() {
  cityTableView_ = new ui::TableView({0, kTableStart, static_cast<double>(screenW()), view()->height() - 100});
  cityTableView_->setDelegate(this);
  cityTableView_->setDataSource(this);
  cityTableView_->setBackgroundColor(pattern("fr_forum_open_platform_login_bg"));
  cityTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  view()->addSubview(cityTableView_);
  cityTableView_->reloadData();
}

// Changes the top edge only; width and height are worked out again from the screen and the page as
// at creation.
void TSLCityLocationViewController::moveTable(double y) {
  cityTableView_->setFrame({0, y, static_cast<double>(screenW()), view()->height() - 100});
}

// An empty field puts the results away. If text from an earlier search is still there, the table
// stays where it is.
bool TSLCityLocationViewController::textFieldShouldBeginEditing(ui::TextField& field) {
  if (field.text().empty()) moveTable(kTableHidden);
  return true;
}

void TSLCityLocationViewController::textFieldDidBeginEditing(ui::TextField& field) {
  if (field.text().empty()) moveTable(kTableHidden);
}

// The table moves up before the answer arrives, so until then it shows the rows of the previous
// search, if there were any. The keyboard is dismissed in either case.
bool TSLCityLocationViewController::textFieldShouldReturn(ui::TextField& field) {
  const std::string text = field.text();
  if (text.empty()) {
    moveTable(kTableHidden);
  } else {
    moveTable(kTableShown);
    searchCityAction(text);
  }
  field.resignFirstResponder();
  return true;
}

bool TSLCityLocationViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange,
                                                                           const std::string& replacement) {
  // Called before the edit is applied: one character left and an empty replacement mean the field
  // is about to become empty. The length is taken from a QString because a Chinese character such
  // as 北 is three bytes in UTF-8 but one QString unit.
  if (QString::fromStdString(field.text()).size() == 1 && replacement.empty()) moveTable(kTableHidden);
  return true;
}

// Returns nothing itself; the result arrives later in observeWeatherWithAction as kCitySearch.
void TSLCityLocationViewController::searchCityAction(const std::string& text) {
  TSLWeatherHelper::sharedInstance().getSearchCityInfoWithCity(text);
}

int TSLCityLocationViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(cityList_.size());
}

ui::TableViewCell* TSLCityLocationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
  auto* cell = table.dequeueReusableCellWithIdentifier("identifier");
  // The background and line are built once per cell. The text is set below on each call, because a
  // reused cell still carries its former row's name.
  if (!cell) {
    const double w = screenW();
    cell = new ui::TableViewCell("identifier");
    auto* background = new ui::View({0, 0, w, 50});
    background->setBackgroundColor(pattern("fr_forum_open_platform_login_bg"));
    auto* line = new ui::View({10, 49, w - 20, 0.5});
    line->setBackgroundColor(pattern("fr_forum_weather_page_line2.png"));
    background->addSubview(line);
    cell->setBackgroundView(background);
    cell->contentView()->setBackgroundColor(ui::Color::clear());
    cell->textLabel()->setBackgroundColor(ui::Color::clear());
  }
  // A row past the end, or an entry that yields no object, gives a blank cell here and is ignored
  // when selected.
  const auto* row = path.row < static_cast<int>(cityList_.size()) ? kitObject(&cityList_[path.row]) : nullptr;
  cell->textLabel()->setText(row ? kitText(*row, "city") : std::string());
  cell->textLabel()->setTextColor(ui::Color::white());
  return cell;
}

void TSLCityLocationViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto* row = path.row < static_cast<int>(cityList_.size()) ? kitObject(&cityList_[path.row]) : nullptr;
  if (!row) return;
  const std::string place = kitText(*row, "place");
  // The id arrives as text. strtol reads its leading digits and gives 0 when there are none, the
  // same id the fixed cities use.
  chooseCity(kitText(*row, "city"), static_cast<int>(std::strtol(place.c_str(), nullptr, 10)));
}

// The stored city is cleared before the weather request, so an earlier pick is no longer in the
// store when the request starts.
void TSLCityLocationViewController::choicelocation() {
  auto& helper = TSLWeatherHelper::sharedInstance();
  helper.clearCityCache();
  helper.getWeatherInfo();
  close();
}

// Ignores an index outside the list. The fixed cities are known by name alone, so their id is
// passed as 0.
void TSLCityLocationViewController::choiceCity(int index) {
  const auto& cities = cityArray();
  if (index < 0 || index >= static_cast<int>(cities.size())) return;
  chooseCity(cities[index], 0);
}

// Writes the choice before requesting the weather, so the request starts with the new city in the
// store. The position is written as 0, 0; name and id carry the choice.
void TSLCityLocationViewController::chooseCity(const std::string& name, int cityId) {
  auto& helper = TSLWeatherHelper::sharedInstance();
  helper.writeCityCache({{"cityName", name}, {"cityId", cityId}, {"lat", 0}, {"lng", 0}});
  helper.getWeatherInfo();
  close();
}

void TSLCityLocationViewController::doGoBackAction() { close(); }

// Pops the page when it sits in a navigation stack, and otherwise dismisses it as a presented one.
void TSLCityLocationViewController::close() {
  if (ui::NavigationController* navigation = navigationController()) {
    navigation->popViewControllerAnimated(true);
  } else {
    dismissViewControllerAnimated(true);
  }
}

// Receives the helper's different kinds of result through one callback and sorts them by the type
// key; kinds this page has no use for fall to the default.
void TSLCityLocationViewController::observeWeatherWithAction(const boost::json::object& object) {
  switch (kitInteger(object, TSLWeatherHelper::kResultTypeKey)) {
    case TSLWeatherHelper::kLocatedCity:
      locatedCity_->setTitle(kitText(object, "city"));
      break;
    case TSLWeatherHelper::kNoPosition:
      locatedCity_->setTitle(HVLocalizedString("weather_location_city_location_fail"));
      break;
    case TSLWeatherHelper::kCitySearch: {
      const bool found = kitInteger(object, "rs") == 1;
      const auto* data = object.if_contains("data");
      // A successful answer replaces the list, and data that is not an array counts as empty. A
      // failed one leaves the earlier results in place.
      if (found) cityList_ = data && data->is_array() ? data->get_array() : boost::json::array();
      // The alert covers both a failed search and a successful one without matches.
      if (!found || cityList_.empty()) {
        (new ui::AlertView("", HVLocalizedString("weather_location_alert_city_no"), nullptr,
                           HVLocalizedString("weather_location_alert_confirm")))
            ->show();
      }
      // Reloads for an empty result too, so that the rows of the previous search disappear.
      if (found) cityTableView_->reloadData();
      break;
    }
    default:
      break;
  }
}

}  // namespace hv
