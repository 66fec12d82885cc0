/*
 * Ties the identity from a platform login to an existing account by name and password, or takes it
 * on to a new profile. setComponetElement must come first, as both ways send the identity_ it
 * reads. DoBind sends the form and leaves the login pages only on success, while doRegister needs
 * none of the typed text.
 */
#include "account/platform/HVPlatformBindComponentView.h"

#include "account/login/HVLoginControls.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

HVPlatformBindComponentView::HVPlatformBindComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  scroll_ = new ui::ScrollView(bounds());
  scroll_->setBackgroundColor(ui::Color::clear());
  scroll_->setContentSize({W, frame.height()});
  scroll_->setDelegate(this);
  addSubview(scroll_);
  initBindView(W);
}

void HVPlatformBindComponentView::initBindView(double W) {
  auto* title = new ui::Label(ui::Rect{20, 20, W - 40, 20});
  title->setFont(ui::Font::systemFont(15));
  title->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  title->setText(HVLocalizedString("login_regist_please_bind"));
  scroll_->addSubview(title);
  scroll_->addSubview(loginFieldFrame({20, 55, W - 40, 40}));
  scroll_->addSubview(loginFieldFrame({20, 110, W - 40, 40}));
  userNameField_ = loginField({30, 55, W - 60, 40}, "login_regist_login_zhanghao", this);
  passWordField_ = loginField({30, 110, W - 60, 40}, "login_regist_password", this);
  passWordField_->setSecureTextEntry(true);
  scroll_->addSubview(userNameField_);
  scroll_->addSubview(passWordField_);

  // Both titles are the same text and there is no spinner here; binding_ alone marks a running
  // request.
  bindButton_ = loginButton({20, 170, W - 40, 38}, "login_regist_bind", "login_regist_bind");
  bindButton_->addAction([this](ui::Control&) { DoBind(); }, ui::TouchUpInside);
  scroll_->addSubview(bindButton_);

  const ui::Rect link{W / 2 - 90, 230, 180, 21};
  auto* registerLabel = new ui::Label(link);
  registerLabel->setFont(ui::Font::systemFont(16));
  registerLabel->setTextColor(ui::Color::skin("fr_forum_text6_normal_color"));
  registerLabel->setTextAlignment(ui::TextAlignment::Center);
  registerLabel->setText(HVLocalizedString("login_regist_new_bind"));
  scroll_->addSubview(registerLabel);
  // The button has no title of its own. It covers the label exactly and is added after it, so the
  // label shows the text and the button takes the taps.
  auto* registerButton = new ui::Button(link);
  registerButton->addAction([this](ui::Control&) { doRegister(); }, ui::TouchUpInside);
  scroll_->addSubview(registerButton);
}

void HVPlatformBindComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  identity_ = HVPlatformIdentity::of(element);
}

void HVPlatformBindComponentView::DoBind() {
  // One request at a time: a second tap after a binding would only meet "already bound".
  if (binding_) return;
  binding_ = true;
  // Binding fills only the name and password of the form and sends its other two values empty. The
  // callback clears binding_ whatever the result, so a refused binding can be tried again.
  sendPlatformForm(owner_, identity_, {userNameField_->text(), passWordField_->text(), "", ""}, "bind",
                   "login_Wechat_bind_success", "login_Wechat_bind_fail", [this](bool ok) {
                     binding_ = false;
                     if (ok) HVNavigationHelper::HVNavigationHelperWriteProfileCompleted();
                   });
}

// Hands on the same identity, so the new profile can be joined to it.
void HVPlatformBindComponentView::doRegister() {
  HVNavigationHelper::HVNavigationHelperPushToPlatformProfileWithOpenID(identity_.openID, identity_.OauthToken,
                                                                       identity_.platformNum);
}

// Scrolling the form puts the keyboard away, whichever of the two fields has it.
void HVPlatformBindComponentView::scrollViewDidScroll(ui::ScrollView&) {
  userNameField_->resignFirstResponder();
  passWordField_->resignFirstResponder();
}

void HVPlatformBindComponentView::textFieldDidBeginEditing(ui::TextField&) {
  // Gives 100 of extra height to scroll in while typing. It is reckoned from the view's height, so
  // moving between the fields doesn't add more: 500 becomes 600 and stays there.
  scroll_->setContentSize({ui::Screen::main().bounds().width(), h() + 100});
}

}  // namespace hv
