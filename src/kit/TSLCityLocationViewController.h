/*
 * One controller plays every role on the page: delegate of the search field, data source and
 * delegate of the result table, and receiver of the weather helper's answers. The field's
 * callbacks move the table and start the search, the answer fills cityList_, and the table's
 * callbacks read that list back.
 */
#pragma once
// Where the member decides whose weather to see: the located city, one of 24 fixed cities, or a city found
// by a name search. It writes or clears the stored city, starts a weather update and closes.
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

namespace ui {
class Button;
}

namespace hv {

class TSLCityLocationViewController : public ui::ViewController,
                                      public ui::TextFieldDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  // These tags lie well above those of the city buttons, which run from 0 to 23, so a lookup by
  // tag cannot confuse them.
  static constexpr int kSearchFieldTag = 2001;
  static constexpr int kLocatedCityTag = 1001;
  static const std::vector<std::string>& cityArray();

  ~TSLCityLocationViewController() override;

  void viewDidLoad() override;
  void doGoBackAction();
  void choicelocation();
  void choiceCity(int index);
  void searchCityAction(const std::string& text);

  ui::TableView* cityTableView() const { return cityTableView_; }
  const boost::json::array& cityList() const { return cityList_; }

  bool textFieldShouldBeginEditing(ui::TextField& field) override;
  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;

  int numberOfRowsInSection(ui::TableView&, int) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // Matches the 50-high background each cell is built with, whose dividing line lies at 49.
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

 private:
  void initNav();
  void initSearchView();
  void initlocationCityView();
  void initHotCityView();
  void initCityListTableView();
  void moveTable(double y);
  void observeWeatherWithAction(const boost::json::object& object);
  void chooseCity(const std::string& name, int cityId);
  void close();

  // Both pointers are null until viewDidLoad has built the views, which are handed to the page's
  // view and not deleted by this class.
  ui::TableView* cityTableView_ = nullptr;
  ui::Button* locatedCity_ = nullptr;
  // Result rows as received; their "city" and "place" fields are read when a row is drawn or
  // chosen.
  boost::json::array cityList_;
};

}  // namespace hv
