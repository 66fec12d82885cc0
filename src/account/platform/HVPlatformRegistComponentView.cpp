/*
 * Builds the sign-up form for a platform identity and sends it to the site. The constructor reads
 * the site's e-mail setting once and lays out three or four rows accordingly, so emailField_ and
 * emailSelector_ either both exist or are both null. A tap on the button checks the nickname and
 * the e-mail, copies the texts into a form and queues the request. The reply clears registering_
 * and, after a success, leaves the page.
 */
#include "account/platform/HVPlatformRegistComponentView.h"

#include "account/login/HVLoginControls.h"
#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/NavigationController.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "widgets/HVImageHelpers.h"
#include "widgets/HVSexBtnView.h"

namespace hv {

HVPlatformRegistComponentView::HVPlatformRegistComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  scroll_ = new ui::ScrollView(bounds());
  scroll_->setBackgroundColor(ui::Color::clear());
  scroll_->setContentSize({W, frame.height()});
  scroll_->setDelegate(this);
  addSubview(scroll_);
  initBindView(W, !HVUserData::sharedInstance().userSettings().plugcheckCloseEmail());
}

// Adds the frame picture before the field so that it lies behind the text. The field is inset by
// 10 on each side: at W 320 the frame spans 75 to 310 and the field 85 to 300.
ui::TextField* HVPlatformRegistComponentView::rowField(double y, const char* placeholderKey) {
  const double W = ui::Screen::main().bounds().width();
  auto* frame = new ui::ImageView(ui::Rect{75, y, W - 85, 40});
  frame->setImage(stretchableImageWithImage("fr_forum_login_frame.png"));
  scroll_->addSubview(frame);
  auto* field = loginField({85, y, W - 105, 40}, placeholderKey, this);
  scroll_->addSubview(field);
  return field;
}

void HVPlatformRegistComponentView::initBindView(double W, bool email) {
  std::vector<const char*> titles{"login_complete_user_name", "login_complete_password", "login_complete_email",
                                  "login_complete_user_sex"};
  // Index 2 is the e-mail title. Removing it moves the gender title from y 200 to y 140.
  if (!email) titles.erase(titles.begin() + 2);
  const double line = ui::Screen::main().hairline();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // Rows are 60 high. Row 1 starts at 60, has its title at 80 and its wire ending at 120; its
    // field is placed separately at 70, so both sets of numbers must change together.
    const double top = 60.0 * static_cast<double>(i);
    auto* title = new ui::Label(ui::Rect{15, 20 + top, 70, 20});
    title->setFont(ui::Font::systemFont(14));
    title->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
    title->setText(HVLocalizedString(titles[i]));
    auto* wire = new ui::ImageView(ui::Rect{0, top + 60 - line, W, line});
    wire->setImage(ui::Image::named("fr_forum_wire.png.png"));
    scroll_->addSubview(title);
    scroll_->addSubview(wire);
  }
  userNameField_ = rowField(10, "login_regist_zhanghao");
  passWordField_ = rowField(70, "login_regist_password");
  passWordField_->setSecureTextEntry(true);
  if (email) {
    emailField_ = rowField(130, "login_regist_email");
    emailField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    emailSelector_ = std::make_unique<HVEmailSelector>(*scroll_, *emailField_, ui::Rect{85, 165, W - 105, 80});
  }
  // Without the e-mail row the gender control moves up from 185 to 130 and the button from 251 to
  // 196.
  const double d = email ? 0 : -55;
  sexBtnView_ = new HVSexBtnView(ui::Rect{80, 185 + d, W - 85, 44});
  // Matches the initial value of sex_, so the control and the form agree even if the member never
  // touches it.
  sexBtnView_->setSexButtonString(std::string("0"));
  sexBtnView_->setSexBlock([this](const std::string& code) { sex_ = code; });
  scroll_->addSubview(sexBtnView_);
  registBtn_ = loginButton({W / 2 - 50, 251 + d, 100, 25}, "login_regist_regist", "login_regist_regist");
  registBtn_->addAction([this](ui::Control&) { DoPlatformRegist(); }, ui::TouchUpInside);
  scroll_->addSubview(registBtn_);
  // The suggestion table spans y 165 to 245 and overlaps the gender control at 185, so it is
  // raised once the other views have been added.
  if (emailSelector_) scroll_->bringSubviewToFront(&emailSelector_->table());
}

void HVPlatformRegistComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  identity_ = HVPlatformIdentity::of(element);
}

// Counts UTF-16 units, not visible characters: lengths 1 and 13 are refused, while a single emoji
// outside the basic plane counts as 2 and passes.
bool HVPlatformRegistComponentView::checkInfoIsOK(const std::string& nickname) {
  const auto length = utf16Length(nickname);
  return length > 1 && length < 13;
}

// Without an e-mail field there is nothing to check, so the answer is true.
bool HVPlatformRegistComponentView::checkImailIsOk() const {
  return !emailField_ || validateEmail(emailField_->text());
}

void HVPlatformRegistComponentView::DoPlatformRegist() {
  // Both checks come before registering_ is set, so a refusal leaves the button usable. The
  // nickname goes first, and only the first problem is shown.
  if (!checkInfoIsOK(userNameField_->text())) return showLoginAlert(HVLocalizedString("login_regist_nicename"));
  if (!checkImailIsOk()) return showLoginAlert(HVLocalizedString("login_regist_emailNum"));
  // One request at a time: a second tap after the sign-up would only meet "name taken".
  if (registering_) return;
  registering_ = true;
  const HVPlatformForm form{userNameField_->text(), passWordField_->text(), emailField_ ? emailField_->text() : "",
                            sex_};
  sendPlatformForm(owner_, identity_, form, "register", "login_Wechat_bind_regist", "login_Wechat_bind_registNo",
                   [this](bool ok) {
                     // Cleared on failure as well, so the member can try again. It comes before
                     // the pop, after which the page may be gone and its members must not be
                     // touched.
                     registering_ = false;
                     if (!ok) return;
                     if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(false);
                     HVNavigationHelper::HVNavigationHelperWriteProfileCompleted();
                   });
}

void HVPlatformRegistComponentView::scrollViewDidScroll(ui::ScrollView&) {
  for (ui::TextField* field : {userNameField_, passWordField_, emailField_}) {
    // emailField_ is null when the site has e-mail switched off.
    if (field) field->resignFirstResponder();
  }
}

void HVPlatformRegistComponentView::textFieldDidBeginEditing(ui::TextField& field) {
  // The extra 100 lets the lower rows scroll up from behind the keyboard.
  scroll_->setContentSize({ui::Screen::main().bounds().width(), h() + 100});
  // A null emailField_ never equals the address of a real field, so emailSelector_ is used only
  // when it exists. The handlers below rely on the same test.
  if (&field == emailField_) emailSelector_->setHidden(true);
}

bool HVPlatformRegistComponentView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                          const std::string& replacement) {
  // The field still holds its old text at this point, so the selector gets the range and the
  // replacement to work out the coming text. The edit itself is accepted whatever the selector
  // does.
  if (&field == emailField_) emailSelector_->fieldWillChange(range, replacement);
  return true;
}

bool HVPlatformRegistComponentView::textFieldShouldClear(ui::TextField& field) {
  // The field is about to be emptied but has not been yet, so the empty text is passed on
  // explicitly.
  if (&field == emailField_) emailSelector_->textFieldHasChangeToText("");
  return true;
}

}  // namespace hv
