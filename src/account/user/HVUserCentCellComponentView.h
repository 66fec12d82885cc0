#pragma once
#include <memory>

#include "account/user/HVUserCentBase.h"
#include "platform/ScrollView.h"

namespace hv {

// A user centre under the container's bar, whose title and right-hand button it gives: the header (avatar,
// name, gender, two credit lines, level) on a card, the rows below, and for another member the bar at the
// bottom. The own centre's "manage" opens the account menu; another's "more" the blacklist and report menu.
class HVUserCentCellComponentView : public HVUserCentBase {
  Q_OBJECT
 public:
  explicit HVUserCentCellComponentView(const ui::Rect& frame);

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;

 protected:
  ui::Rect genderFrame() const override { return {nickNameLab_->x() + nickNameLab_->w() + 9, 30, 16, 16}; }
  double menuTop() const override { return 0; }

 private:
  void loadUserInfoView(double W);

  ui::ScrollView* scrollView_ = nullptr;
  ui::View* tableView_ = nullptr;
};

}  // namespace hv
