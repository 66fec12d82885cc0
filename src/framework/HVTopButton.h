#pragma once
#include <functional>
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/View.h"

namespace hv {

// One configured top-bar button, drawn by its component's type: the member's avatar, search, sign-in, a
// picture, or a text button. It carries its component (myModel) and hands taps to its target a turn later.
class HVTopButton : public ui::View {
  Q_OBJECT
 public:
  using Action = std::function<void(HVTopButton* button)>;

  HVTopButton(const ui::Rect& frame, std::shared_ptr<HVComponentModel> component);
  ~HVTopButton() override;

  void addTarget(Action action) { action_ = std::move(action); }
  // A text button: no picture of its own and not one of the drawn types.
  static bool isTextBtn(const HVComponentModel& component);
  ui::View* headView() const { return headView_; }

 private:
  void loadView();
  void loadHeadView();
  void onclickButtonItem();

  Action action_;
  ui::View* headView_ = nullptr;
};

}  // namespace hv
