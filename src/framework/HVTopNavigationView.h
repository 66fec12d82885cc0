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

// The top bar every container draws in place of the system bar: a centred title and a back button.
class HVTopNavigationView : public ui::View {
  Q_OBJECT
 public:
  static constexpr double kBarHeight = 64;
  static constexpr double kStatusOffset = 20;
  // Receives every tapped button after the bar's own handling.
  using Action = std::function<void(ui::View* button)>;

  HVTopNavigationView();

  void setupInitAndNeedBackButton(bool needBack, Action action, std::shared_ptr<HVModuleModel> model,
                                  std::optional<std::string> topTitle);
  void setTitle(const std::string& title);
  const std::string& topTitle() const { return topTitle_; }
  bool presentControll() const { return presentControll_; }
  void setPresentControll(bool present) { presentControll_ = present; }

 private:
  void addBackButton();

  ui::Label* title_ = nullptr;
  std::string topTitle_;
  bool presentControll_ = false;
  Action action_;
  std::shared_ptr<HVModuleModel> model_;
};

}  // namespace hv
