#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/HVModuleModel.h"
#include "platform/View.h"

namespace ui {
class Label;
}

namespace hv {

class HVTopButton;

// The top bar every container draws in place of the system bar: a centred title, a back button, and the
// module's own buttons on either side. The bar carries out its built-in button types, then hands every tap to
// its owner.
class HVTopNavigationView : public ui::View {
  Q_OBJECT
 public:
  static constexpr double kBarHeight = 64;
  static constexpr double kStatusOffset = 20;
  static constexpr double kButtonWidth = 44;
  static constexpr double kTextButtonWidth = 64;
  // Receives every tapped button after the bar's own handling, a turn later.
  using Action = std::function<void(ui::View* button)>;
  // The weather view of a "weather" button (the kit fills it); without one a plain button stands in.
  using WeatherViewMaker = std::function<ui::View*(const ui::Rect& frame)>;

  HVTopNavigationView();

  void setupInitAndNeedBackButton(bool needBack, Action action, std::shared_ptr<HVModuleModel> model,
                                  std::optional<std::string> topTitle);
  void setTitle(const std::string& title);
  const std::string& topTitle() const { return topTitle_; }
  bool presentControll() const { return presentControll_; }
  void setPresentControll(bool present) { presentControll_ = present; }
  const std::shared_ptr<HVComponentModel>& selectedComponentModel() const { return selected_; }
  ui::Label* titleLabel() const { return title_; }

  static double buttonWidthFor(const HVComponentModel& component);
  static void setWeatherViewMaker(WeatherViewMaker maker);

 private:
  void setUpNeedBack(bool needBack);
  void addCentreArrow();
  void loadLeft(bool needBack);
  void loadRight();
  ui::View* getViewWithType(const std::shared_ptr<HVComponentModel>& component, double width);
  void onclickItem(HVTopButton* button);
  void passToTarget(ui::View* button);

  ui::Label* title_ = nullptr;
  std::string topTitle_;
  bool presentControll_ = false;
  Action action_;
  std::shared_ptr<HVModuleModel> model_;
  std::shared_ptr<HVComponentModel> selected_;
};

}  // namespace hv
