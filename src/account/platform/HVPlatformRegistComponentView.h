#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/login/HVEmailSelector.h"
#include "account/platform/HVPlatformIdentity.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

class HVSexBtnView;

// A new forum account for a QQ or WeChat identity: nickname, password, e-mail unless the site has it off, and
// gender. The site answers with the new login, and the page, the binding page and the login page close.
class HVPlatformRegistComponentView : public HVBaseComponentView,
                                      public ui::TextFieldDelegate,
                                      private ui::ScrollViewDelegate {
  Q_OBJECT
 public:
  explicit HVPlatformRegistComponentView(const ui::Rect& frame);

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void DoPlatformRegist();
  // Nicknames of 2 to 12 UTF-16 units.
  static bool checkInfoIsOK(const std::string& nickname);
  bool checkImailIsOk() const;
  const HVPlatformIdentity& identity() const { return identity_; }
  const std::string& sex() const { return sex_; }
  const HVEmailSelector* emailSelector() const { return emailSelector_.get(); }
  HVSexBtnView* sexBtnView() const { return sexBtnView_; }
  ui::Button* registBtn() const { return registBtn_; }

  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;

 private:
  void initBindView(double W, bool email);
  ui::TextField* rowField(double y, const char* placeholderKey);
  // Moving the form puts the keyboard away.
  void scrollViewDidScroll(ui::ScrollView&) override;

  HVOwner owner_;
  HVPlatformIdentity identity_;
  std::string sex_ = "0";
  ui::ScrollView* scroll_ = nullptr;
  ui::TextField* userNameField_ = nullptr;
  ui::TextField* passWordField_ = nullptr;
  ui::TextField* emailField_ = nullptr;
  std::unique_ptr<HVEmailSelector> emailSelector_;
  HVSexBtnView* sexBtnView_ = nullptr;
  ui::Button* registBtn_ = nullptr;
  bool registering_ = false;
};

}  // namespace hv
