#pragma once
#include <string>

#include "account/user/HVUserCentBase.h"
#include "platform/ScrollView.h"

namespace hv {

// The full-page user centre: its own top bar, a header picture that stretches as the page is pulled down, the
// avatar, name, gender, credits and title over it, the rows, and for another member a bar fixed at the bottom.
class HVUserCentComponentView : public HVUserCentBase, public ui::ScrollViewDelegate {
  Q_OBJECT
 public:
  static constexpr double kHeaderHeight = 230;
  static constexpr double kContentHeight = 588;
  static constexpr double kItemsTop = 246;
  static constexpr double kShortening = 50;  // without a back button the tab bar takes the page's foot

  explicit HVUserCentComponentView(const ui::Rect& frame = {});
  ~HVUserCentComponentView() override;

  // Set before loadView.
  void setUserId(std::string userId) { uId_ = std::move(userId); }
  void setNeedBackBtn(bool needBackBtn) { needBackBtn_ = needBackBtn; }
  // Builds the page once, for its member.
  void loadView();

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void doBackButtonClickUp();
  bool hasBackButton() const override { return needBackBtn_; }

  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::ImageView* changeSizeTopView() const { return changeSizeTopView_; }
  double itemsHeight() const { return BottomItemsHight_; }

 protected:
  ui::Rect genderFrame() const override { return {nickNameLab_->x() + nickNameLab_->w() + 9, 144, 18, 18}; }
  double menuTop() const override { return 58; }

 private:
  void loadInfoPanel(ui::View& content, double W);
  void loadTopBar(double W);

  bool needBackBtn_ = true;
  ui::ScrollView* scrollView_ = nullptr;
  ui::ImageView* changeSizeTopView_ = nullptr;
};

}  // namespace hv
