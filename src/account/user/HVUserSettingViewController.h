#pragma once
#include <memory>
#include <string>

#include "account/user/HVAvatarEditor.h"
#include "framework/HVBaseCustomViewController.h"
#include "framework/HVRouteTargets.h"

namespace ui {
class Button;
}

namespace hv {
class HVSexBtnView;

// The member's own profile: the e-mail and name shown, a new avatar from the camera or the album, and the gender.
// Saving uploads a picked picture first, then stores the gender and the picture's path on the site.
class HVUserSettingViewController : public HVBaseCustomViewController {
 public:
  explicit HVUserSettingViewController(const route::UserSetting& args);

  void doUpdateChangeInfo();

  const std::string& emailStr() const { return emailStr_; }
  const std::string& sex() const { return sex_; }
  HVAvatarEditor* avatarEditor() const { return avatarEditor_.get(); }
  HVSexBtnView* sexBtnView() const { return sexBtnView_; }
  ui::Button* saveButton() const { return saveButton_; }

 protected:
  void loadComponent() override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;

 private:
  void saveFinished(const std::shared_ptr<HVBaseModel>& model);

  std::string emailStr_;
  std::string sex_;
  std::unique_ptr<HVAvatarEditor> avatarEditor_;
  HVSexBtnView* sexBtnView_ = nullptr;
  ui::Button* saveButton_ = nullptr;
};

}  // namespace hv
