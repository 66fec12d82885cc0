#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/user/HVAvatarEditor.h"
#include "framework/HVBaseViewController.h"

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

namespace hv {
class HVSexBtnView;

// Right after a sign-up: the new member may add an avatar and a gender, or leave it for later. Either way the
// form and the login page close with this screen.
class HVRegistCompleteViewController : public HVBaseViewController {
 public:
  HVRegistCompleteViewController() { initFromRegist(); }

  void loadView() override;
  void doGoBack();
  void doUpdateInfo();

  const std::string& sex() const { return sex_; }
  HVAvatarEditor* avatarEditor() const { return avatarEditor_.get(); }
  HVSexBtnView* sexBtnView() const { return sexBtnView_; }
  ui::Button* seeLaterButton() const { return seeLaterButton_; }
  ui::Button* saveButton() const { return saveButton_; }

 private:
  void initFromRegist();
  void loadTopBar(ui::View* root);
  void loadGreeting(ui::View* scroll);
  ui::Button* bottomButton(ui::View* scroll, double x, double y, const std::string& title);
  void saveFinished(const std::shared_ptr<HVBaseModel>& model);

  bool saving_ = false;
  std::string sex_ = "0";
  std::vector<std::string> titles_;
  std::vector<std::string> rowNames_;
  std::unique_ptr<HVAvatarEditor> avatarEditor_;
  ui::ScrollView* scrollView_ = nullptr;
  HVSexBtnView* sexBtnView_ = nullptr;
  ui::Button* seeLaterButton_ = nullptr;
  ui::Button* saveButton_ = nullptr;
};

}  // namespace hv
