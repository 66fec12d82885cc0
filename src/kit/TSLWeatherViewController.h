#pragma once
// The weather page: today's weather in the title block, four index lines and tiles for the next three days,
// a refresh button and, when the member may choose a city, the city chooser behind the bar title.
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "platform/ViewController.h"

namespace hv {

class TSLWeatherTitleView;
class TSLWeatherPageSmallView;

class TSLWeatherViewController : public ui::ViewController {
 public:
  static constexpr int kTitleLabelTag = 30001;
  static constexpr int kTitleArrowTag = 30002;
  static constexpr int kTitleButtonTag = 30003;

  ~TSLWeatherViewController() override;

  void viewDidLoad() override;
  void choiceLocation();
  void refreshAction();
  void doGoBack();
  void addLableListWithArray(const std::vector<std::string>& texts, double x);

  TSLWeatherTitleView* titleView() const { return titleView_; }
  TSLWeatherPageSmallView* tile(int day) const { return tiles_[day]; }

 private:
  void loadNavigationBar();
  void loadTopView();
  void observeWeatherWithAction(const boost::json::object& object);

  TSLWeatherTitleView* titleView_ = nullptr;
  TSLWeatherPageSmallView* tiles_[3] = {};
  // Where each index line starts: a value of two lines pushes the lines under it down, titles with it.
  std::vector<double> rowTops_;
};

}  // namespace hv
